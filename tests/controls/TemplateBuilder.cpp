// TemplateBuilder.cpp: writes the records of either template form.
#include "tests/controls/TemplateBuilder.h"

namespace bt::test {

// Writes the template once, front to back, as 16-bit units: header, menu and class, caption,
// optional font, then one record per control. The standard and extended forms differ, among other
// things, in the order of style and extended style and in the width of a control's id.
TemplateBuilder::TemplateBuilder(const TemplateLayout& layout)
{
    const auto count = static_cast<uint16_t>(layout.controls.size());
    if (layout.extended) {
        word(1);
        word(0xFFFF);
        dword(0);  // help id
        dword(layout.exStyle);
        dword(layout.style);
    } else {
        dword(layout.style);
        dword(layout.exStyle);
    }
    word(count);
    for (short v : {layout.x, layout.y, layout.cx, layout.cy}) {
        word(static_cast<uint16_t>(v));
    }
    word(0);  // no menu
    word(0);  // the dialog class
    text(layout.caption);
    // The font fields exist only with DS_SETFONT; writing them without it would shift every later
    // record.
    if (layout.style & DS_SETFONT) {
        word(layout.pointSize);
        if (layout.extended) {
            word(layout.weight);
            word(0);  // italic, charset
        }
        text(layout.face);
    }
    for (const TemplateControl& c : layout.controls) {
        // Each control record starts on a 4-byte boundary, so an odd count of units gets one zero
        // of padding.
        alignDword();
        if (layout.extended) {
            dword(0);  // help id
            dword(0);  // ex style
            dword(c.style);
        } else {
            dword(c.style);
            dword(0);
        }
        for (short v : {c.x, c.y, c.cx, c.cy}) {
            word(static_cast<uint16_t>(v));
        }
        if (layout.extended) {
            dword(static_cast<uint32_t>(c.id));
        } else {
            word(static_cast<uint16_t>(c.id));
        }
        // 0xFFFF marks that a number follows and not a string.
        if (c.className.empty()) {
            word(0xFFFF);
            word(c.atom);
        } else {
            text(c.className);
        }
        if (c.titleOrdinal) {
            word(0xFFFF);
            word(c.titleOrdinal);
        } else {
            text(c.title);
        }
        word(0);  // no creation data
    }
}

}  // namespace bt::test
