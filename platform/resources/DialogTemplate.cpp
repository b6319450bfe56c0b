// DialogTemplate.cpp: parsing the standard and extended dialog templates.
#include "platform/resources/DialogTemplate.h"

namespace bt::res {

namespace {

// Turns the bytes of a dialog resource into a DialogTemplate with its items. One forward pass
// serves both binary forms: dlg.extended, settled first, decides the order and width of the fields
// in the header, the font block and the items. Reads are not checked one by one; in.ok() after the
// item loop decides the result, so a partly read dialog is not returned.
constexpr uint32_t kDsSetFont = 0x40;
constexpr uint16_t kExtendedSignature = 0xFFFF;

void readGeometry(ByteReader& in, int16_t& x, int16_t& y, int16_t& cx, int16_t& cy)
{
    x = in.i16();
    y = in.i16();
    cx = in.i16();
    cy = in.i16();
}

void readItemTail(ByteReader& in, DialogItem& item)
{
    item.windowClass = in.nameOrOrdinal();
    item.title = in.nameOrOrdinal();
    const uint16_t extra = in.u16();
    item.creationData = in.take(extra);
}

}  // namespace

std::optional<DialogTemplate> parseDialogTemplate(Bytes data)
{
    ByteReader in(data);
    DialogTemplate dlg;
    uint16_t count = 0;
    {
        // A second reader looks ahead to the second word, so that in still stands at the first
        // byte. In the standard form that word is the upper half of the style.
        ByteReader probe(data);
        probe.u16();
        dlg.extended = probe.u16() == kExtendedSignature && probe.ok();
    }
    if (dlg.extended) {
        if (in.u16() != 1) {
            return std::nullopt;
        }
        in.u16();
        dlg.helpId = in.u32();
        dlg.exStyle = in.u32();
        dlg.style = in.u32();
    } else {
        dlg.style = in.u32();
        dlg.exStyle = in.u32();
    }
    count = in.u16();
    readGeometry(in, dlg.x, dlg.y, dlg.cx, dlg.cy);
    dlg.menu = in.nameOrOrdinal();
    dlg.windowClass = in.nameOrOrdinal();
    dlg.caption = in.string();
    // DS_SHELLFONT includes the DS_SETFONT bit, so one test serves both forms.
    dlg.hasFont = (dlg.style & kDsSetFont) != 0;
    if (dlg.hasFont) {
        dlg.pointSize = in.u16();
        if (dlg.extended) {
            dlg.weight = in.u16();
            dlg.italic = in.u8() != 0;
            dlg.charset = in.u8();
        }
        dlg.typeface = in.string();
    }
    // The count comes from the data, so in.ok() also ends the loop: a count of 500 with bytes for
    // two items stops at the third.
    for (uint16_t i = 0; i < count && in.ok(); ++i) {
        // Titles and creation data vary in length, while items start on a 4-byte boundary.
        in.align(4);
        DialogItem item;
        if (dlg.extended) {
            item.helpId = in.u32();
            item.exStyle = in.u32();
            item.style = in.u32();
            readGeometry(in, item.x, item.y, item.cx, item.cy);
            item.id = in.u32();
        } else {
            item.style = in.u32();
            item.exStyle = in.u32();
            readGeometry(in, item.x, item.y, item.cx, item.cy);
            item.id = in.u16();
        }
        readItemTail(in, item);
        dlg.items.push_back(std::move(item));
    }
    if (!in.ok()) {
        return std::nullopt;
    }
    return dlg;
}

}  // namespace bt::res
