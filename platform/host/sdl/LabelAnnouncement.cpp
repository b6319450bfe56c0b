// LabelAnnouncement.cpp: a count is a text whose digits alone changed.
#include "platform/host/sdl/LabelAnnouncement.h"

namespace bt::host::sdl {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text with each run of digits as one: "3:59", "2:07" and "10:00" have one shape.
std::string shapeOf(const std::string& text)
{
    std::string shape;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isDigit(text[i])) {
            shape += text[i];
        } else if (i == 0 || !isDigit(text[i - 1])) {
            shape += '0';
        }
    }
    return shape;
}

}  // namespace

bool announcesLabelChange(const std::string& heard, const std::string& now)
{
    if (now.empty() || now == heard) {
        return false;  // nothing to say
    }
    if (shapeOf(now) != shapeOf(heard)) {
        return true;
    }
    return now.size() >= 2 && now.compare(now.size() - 2, 2, "00") == 0;
}

}  // namespace bt::host::sdl
