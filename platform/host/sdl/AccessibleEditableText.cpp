// AccessibleEditableText.cpp: the AT-SPI2 EditableText interface of the edit:
// text replaced, inserted or deleted as typing would (AccessibleText.cpp's
// editText: the edit's selection, then its characters, on its own thread).
// The device's edit has no clipboard: Copy does nothing, Cut and Paste answer no.
#include "platform/host/sdl/AccessibleInterfaces.h"

namespace bt::host::sdl::atspi {

namespace {

int setTextContents(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    const char* text = nullptr;
    if (int r = sd_bus_message_read(m, "s", &text); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "b", editText(userdata, 0, -1, std::string(text)));
}

// length counts bytes of text, as toolkits take it; -1 (or more than there is) all of it.
int insertText(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t position = 0;
    const char* text = nullptr;
    int32_t length = 0;
    if (int r = sd_bus_message_read(m, "isi", &position, &text, &length); r < 0) {
        return r;
    }
    std::string inserted;
    for (const std::string& c : charactersOf(text)) {
        if (length >= 0 && inserted.size() + c.size() > static_cast<size_t>(length)) {
            break;
        }
        inserted += c;
    }
    return sd_bus_reply_method_return(m, "b", position >= 0 && editText(userdata, position, position, inserted));
}

int deleteText(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t start = 0;
    int32_t end = 0;
    if (int r = sd_bus_message_read(m, "ii", &start, &end); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "b", editText(userdata, start, end, std::string()));
}

int copyText(sd_bus_message* m, void*, sd_bus_error*)
{
    int32_t start = 0;
    int32_t end = 0;
    if (int r = sd_bus_message_read(m, "ii", &start, &end); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "");
}

int refuseRange(sd_bus_message* m, void*, sd_bus_error*)
{
    int32_t start = 0;
    int32_t end = 0;
    if (int r = sd_bus_message_read(m, "ii", &start, &end); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "b", false);
}

}  // namespace

const sd_bus_vtable kEditableTextTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("SetTextContents", "s", "b", setTextContents, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("InsertText", "isi", "b", insertText, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("DeleteText", "ii", "b", deleteText, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("CopyText", "ii", "", copyText, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("CutText", "ii", "b", refuseRange, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("PasteText", "i", "b", refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace bt::host::sdl::atspi
