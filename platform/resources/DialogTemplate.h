// DialogTemplate.h: a dialog resource in either binary form, as plain data.
//
// Reads the standard template (DLGTEMPLATE with DLGITEMTEMPLATE items) and the
// extended one (DLGTEMPLATEEX, which adds help ids, a font weight, italic and
// charset, and 32-bit item ids). The windowing builds dialogs from the result.
#pragma once

#include "platform/resources/ByteReader.h"

#include <optional>
#include <vector>

namespace bt::res {

// Class atoms that templates use for the predefined control classes.
enum class ControlAtom : uint16_t {
    Button = 0x80,
    Edit = 0x81,
    Static = 0x82,
    ListBox = 0x83,
    ScrollBar = 0x84,
    ComboBox = 0x85,
};

struct DialogItem {
    uint32_t helpId = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    // The control id as stored: 16 bits in the standard form (0xFFFF for -1), 32 in the extended.
    uint32_t id = 0;
    NameOrOrdinal windowClass;  // a name, or a ControlAtom ordinal
    NameOrOrdinal title;        // text, or an ordinal (a picture's resource id)
    Bytes creationData;

    // The id as a signed control id, so that -1 reads as -1 in both forms.
    int controlId() const { return id == 0xFFFF ? -1 : static_cast<int>(id); }
    bool isAtom(ControlAtom atom) const { return windowClass.isOrdinal() && windowClass.ordinal() == static_cast<uint16_t>(atom); }
};

struct DialogTemplate {
    bool extended = false;
    uint32_t helpId = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::u16string caption;
    bool hasFont = false;  // DS_SETFONT (DS_SHELLFONT includes it)
    uint16_t pointSize = 0;
    uint16_t weight = 0;   // extended form only; 0 otherwise
    bool italic = false;
    uint8_t charset = 0;
    std::u16string typeface;
    std::vector<DialogItem> items;
};

// nullopt when the template is truncated or its item count runs past its data.
std::optional<DialogTemplate> parseDialogTemplate(Bytes data);

}  // namespace bt::res
