// SoundFiles.cpp: device path mapping and case-blind lookup.
#include "SoundFiles.h"

#include <string>
#include <system_error>
#include <vector>

namespace bt::host {

namespace {

std::string utf8From(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool equalIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> soundPathFor(std::u16string_view name, const std::filesystem::path& storage)
{
    const std::string text = utf8From(name);
    if (text.empty()) {
        return std::nullopt;
    }
    if (text.front() == '/') {
        return std::filesystem::path(text);
    }
    const bool rooted = text.front() == '\\';
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\\' && text[i] != '/') {
            part += text[i];
            continue;
        }
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
    const bool endsInFolder = text.back() == '\\' || text.back() == '/' || text.ends_with("\\.") ||
                              text.ends_with("\\..") || text.ends_with("/.") || text.ends_with("/..");
    if (parts.empty() || endsInFolder) {
        return std::nullopt;
    }
    std::filesystem::path path = storage;
    if (!rooted && parts.size() == 1) {
        path /= "Windows";
    }
    for (const auto& p : parts) {
        path /= p;
    }
    return path;
}

std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& path,
                                                      const std::filesystem::path& storage)
{
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        return path;
    }
    const auto relative = path.lexically_relative(storage);
    if (relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    std::filesystem::path found = storage;
    for (const auto& part : relative) {
        const auto exact = found / part;
        if (std::filesystem::exists(exact, error)) {
            found = exact;
            continue;
        }
        std::optional<std::filesystem::path> match;
        for (std::filesystem::directory_iterator it(found, error), end; !error && it != end; it.increment(error)) {
            if (equalIgnoringAsciiCase(it->path().filename().string(), part.string())) {
                match = it->path();
                break;
            }
        }
        if (!match) {
            return std::nullopt;
        }
        found = *match;
    }
    return found;
}

}  // namespace bt::host
