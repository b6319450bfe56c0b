// TemplateBuilder.h: dialog templates written in memory, in the standard
// (DLGTEMPLATE) or the extended (DLGTEMPLATEEX) binary form, for the dialog
// manager's tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bt::test {

struct TemplateControl {
    std::u16string className;  // empty: use atom
    uint16_t atom = 0;
    std::u16string title;
    uint16_t titleOrdinal = 0;  // nonzero: the title is this resource ordinal
    DWORD style = 0;
    int id = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
};

struct TemplateLayout {
    bool extended = false;
    DWORD style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 160, cy = 100;
    std::u16string caption = u"Dialog";
    uint16_t pointSize = 8;
    uint16_t weight = FW_NORMAL;
    std::u16string face = u"Tahoma";
    std::vector<TemplateControl> controls;
};

class TemplateBuilder {
public:
    explicit TemplateBuilder(const TemplateLayout& layout);
    LPCDLGTEMPLATE get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_words.data()); }

private:
    void word(uint16_t w) { m_words.push_back(w); }
    void dword(uint32_t d)
    {
        word(static_cast<uint16_t>(d & 0xFFFF));
        word(static_cast<uint16_t>(d >> 16));
    }
    void text(const std::u16string& s)
    {
        for (char16_t c : s) {
            word(c);
        }
        word(0);
    }
    void alignDword()
    {
        if (m_words.size() % 2) {
            word(0);
        }
    }
    std::vector<uint16_t> m_words;
};

}  // namespace bt::test
