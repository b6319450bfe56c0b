// AccessibleText.cpp: the AT-SPI2 Text interface of the tree's objects that
// show text, with the edit's caret and selection, moved by request.
#include "platform/host/sdl/AccessibleInterfaces.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace bt::host::sdl::atspi {

// --- Text: offsets count characters (code points) ---

std::vector<std::string> charactersOf(const std::string& text)
{
    // placeholder
    std::vector<std::string> chars;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        // Where the text ends inside a sequence, the last entry is cut to the bytes that are left:
        // a lead byte asking for 3 with 2 remaining gives an entry of 2. This keeps i from passing
        // the end of the text.
        n = std::min(n, text.size() - i);
        chars.push_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

// Passing nullopt leaves the request without text to insert, so only the caret or selection is
// concerned. Equal offsets place the caret.
bool selectText(void* userdata, int32_t start, int32_t end)
{
    return editText(userdata, start, end, std::nullopt);
}

// Only where the device shows the edit and its caret (under a dialog a key
// would not reach it); offsets past the text are refused, -1 as an end is the
// text's end, and a range given backwards is taken forwards.
bool editText(void* userdata, int32_t start, int32_t end, std::optional<std::string> insert)
{
    const AccessibleNode& n = nodeOf(userdata);
    const auto count = static_cast<int32_t>(charactersOf(n.text).size());
    // A negative caret marks a node that has no edit caret, so plain text is refused here even
    // though it can be read.
    if (n.caret < 0 || (n.states & stateBit(AccessibleState::Showing)) == 0) {
        return false;
    }
    // This has to come before the swap. With offsets 2 and -1 in a text of 5, the end becomes 5
    // and the range is 2 to 5; swapped first, it would start at -1 and be refused.
    if (end == -1) {
        end = count;
    }
    if (end < start) {
        std::swap(start, end);
    }
    // Once the range is in order, these two tests cover both offsets. A lone -1 as a caret
    // position is refused here: the end has become the text's length, but the start is still -1.
    if (start < 0 || end > count) {
        return false;
    }
    // The offsets handed on are still in characters, and the result is that of editAccessibleText,
    // which callers pass back as their reply.
    return editAccessibleText(n.id, AccessibleTextEdit{start, end, std::move(insert)});
}

namespace {

// Unlike editText, this never refuses a range but fits it to the text. For "hello", 1 to -1 gives
// "ello" and 2 to 99 gives "llo". An end before the start is raised to the start, so 3 to 2 gives
// an empty string and is not turned round.
std::string joined(const std::vector<std::string>& chars, int32_t start, int32_t end)
{
    const auto count = static_cast<int32_t>(chars.size());
    start = std::clamp(start, 0, count);
    end = end < 0 ? count : std::clamp(end, start, count);
    std::string out;
    for (int32_t i = start; i < end; ++i) {
        out += chars[static_cast<size_t>(i)];
    }
    return out;
}

int getCharacterCount(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "i", static_cast<int32_t>(charactersOf(nodeOf(userdata).text).size()));
}

// The caret is sent as the node holds it, so a node without one reports the same negative value
// that editText tests for.
int getCaretOffset(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "i", static_cast<int32_t>(nodeOf(userdata).caret));
}

int getText(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t start = 0;
    int32_t end = 0;
    if (int r = sd_bus_message_read(m, "ii", &start, &end); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "s", joined(charactersOf(nodeOf(userdata).text), start, end).c_str());
}

// An offset outside the text is answered with code 0, not with an error.
int getCharacterAtOffset(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t offset = 0;
    if (int r = sd_bus_message_read(m, "i", &offset); r < 0) {
        return r;
    }
    const auto chars = charactersOf(nodeOf(userdata).text);
    int32_t code = 0;
    if (offset >= 0 && offset < static_cast<int32_t>(chars.size())) {
        const std::string& c = chars[static_cast<size_t>(offset)];
        const auto lead = static_cast<unsigned char>(c[0]);
        // The mask drops the length marker from the lead byte: it keeps 5 bits for two bytes, 4
        // for three and 3 for four. For "é" (0xC3 0xA9) the lead leaves 3, and the loop gives 3 *
        // 64 + 0x29 = 0xE9.
        code = c.size() == 1 ? lead : lead & (0x3F >> (c.size() - 1));
        for (size_t i = 1; i < c.size(); ++i) {
            code = (code << 6) | (static_cast<unsigned char>(c[i]) & 0x3F);
        }
    }
    return sd_bus_reply_method_return(m, "i", code);
}

// The unit around offset: a character, a word, or (sentence, line, paragraph) the whole text.
int getStringAtOffset(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t offset = 0;
    uint32_t granularity = 0;
    if (int r = sd_bus_message_read(m, "iu", &offset, &granularity); r < 0) {
        return r;
    }
    const auto chars = charactersOf(nodeOf(userdata).text);
    const auto count = static_cast<int32_t>(chars.size());
    // An offset equal to the length is accepted, since a caret can stand after the last character.
    // A character request there yields an empty string with both offsets at the length.
    if (offset < 0 || offset > count) {
        return sd_bus_reply_method_return(m, "sii", "", -1, -1);
    }
    int32_t start = 0;
    int32_t end = count;
    if (granularity == 0) {
        start = offset;
        end = std::min(offset + 1, count);
    } else if (granularity == 1) {
        // Start and end grow outwards from the offset until a space stops them, and only the plain
        // space counts as a break. In "one two", offset 4 gives "two" with 4 and 7. Offset 3 is
        // the space itself: the end stays there while the start moves back, giving "one" with 0
        // and 3.
        start = offset;
        end = offset;
        while (start > 0 && chars[static_cast<size_t>(start - 1)] != " ") --start;
        while (end < count && chars[static_cast<size_t>(end)] != " ") ++end;
    }
    return sd_bus_reply_method_return(m, "sii", joined(chars, start, end).c_str(), start, end);
}

// The dictionary container is opened and closed with no entries, because the reply must still
// carry the type a{ss}.
int getEmptyAttributes(sd_bus_message* m, void*, sd_bus_error*)
{
    return replyWith(m, [](sd_bus_message* reply) {
        int r = sd_bus_message_open_container(reply, 'a', "{ss}");
        if (r >= 0) r = sd_bus_message_close_container(reply);
        return r;
    });
}

// The whole text is reported as a single run without attributes, from 0 to its length. The
// arguments are not read, which lets one handler serve two methods with different input
// signatures.
int getAttributeRun(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    const auto count = static_cast<int32_t>(charactersOf(nodeOf(userdata).text).size());
    return replyWith(m, [&](sd_bus_message* reply) {
        int r = sd_bus_message_open_container(reply, 'a', "{ss}");
        if (r >= 0) r = sd_bus_message_close_container(reply);
        if (r >= 0) r = sd_bus_message_append(reply, "ii", 0, count);
        return r;
    });
}

int getNoValue(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "s", ""); }
// Answers -1 for any point, so no point is matched to a character.
int getNoOffset(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "i", -1); }

// --- Caret and selection: the edit's one selection, moved by its own messages ---

bool hasSelection(const AccessibleNode& n) { return n.selectionStart < n.selectionEnd; }

// The count is 0 or 1, as a node holds one pair of selection offsets. Equal offsets are a bare
// caret and count as no selection.
int getNSelections(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    return sd_bus_reply_method_return(m, "i", hasSelection(nodeOf(userdata)) ? 1 : 0);
}

int getSelection(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t at = 0;
    if (int r = sd_bus_message_read(m, "i", &at); r < 0) {
        return r;
    }
    const AccessibleNode& n = nodeOf(userdata);
    // Index 0 is the only one that can exist, and only while the selection is not empty.
    if (at != 0 || !hasSelection(n)) {
        return invalidIndex(error);
    }
    return sd_bus_reply_method_return(m, "ii", n.selectionStart, n.selectionEnd);
}

// Moves the caret by asking for an empty range. The reply is false where editText refuses, for
// example past the end of the text.
int setCaretOffset(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t offset = 0;
    if (int r = sd_bus_message_read(m, "i", &offset); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "b", selectText(userdata, offset, offset));
}

int addSelection(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t start = 0;
    int32_t end = 0;
    if (int r = sd_bus_message_read(m, "ii", &start, &end); r < 0) {
        return r;
    }
    // One selection only: a second is refused, as the edit cannot show it.
    const bool taken = !hasSelection(nodeOf(userdata)) && selectText(userdata, start, end);
    return sd_bus_reply_method_return(m, "b", taken);
}

int removeSelection(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t at = 0;
    if (int r = sd_bus_message_read(m, "i", &at); r < 0) {
        return r;
    }
    const AccessibleNode& n = nodeOf(userdata);
    // Removing the selection means collapsing it onto the caret, which stays where it is. The text
    // is untouched.
    const bool taken = at == 0 && hasSelection(n) && selectText(userdata, n.caret, n.caret);
    return sd_bus_reply_method_return(m, "b", taken);
}

// Unlike addSelection, this doesn't need an existing selection to be absent or present: the new
// range is requested either way. An index other than 0 is answered with false, not an error.
int setSelection(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t at = 0;
    int32_t start = 0;
    int32_t end = 0;
    if (int r = sd_bus_message_read(m, "iii", &at, &start, &end); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "b", at == 0 && selectText(userdata, start, end));
}

// The box is that of the whole object, turned from edges into position and size: left 10 and right
// 50 give a width of 40. No argument is read, so the same handler fits both the character and the
// range method.
int getRangeExtents(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    const PixelRect e = self(userdata).bus->extentsOf(self(userdata).index, 0);
    return sd_bus_reply_method_return(m, "iiii", e.left, e.top, e.right - e.left, e.bottom - e.top);
}

}  // namespace

// Methods may share a handler only if it reads no arguments or their input signatures agree, as
// with the two entries for getStringAtOffset, both "iu". The output signature has to match the
// types the handler appends.
const sd_bus_vtable kTextTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("CharacterCount", "i", getCharacterCount, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", getCaretOffset, 0, 0),
    SD_BUS_METHOD("GetText", "ii", "s", getText, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", getCharacterAtOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", getStringAtOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", getStringAtOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", getEmptyAttributes, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetDefaultAttributeSet", "", "a{ss}", getEmptyAttributes, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", getAttributeRun, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAttributeRun", "ib", "a{ss}ii", getAttributeRun, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAttributeValue", "is", "s", getNoValue, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetNSelections", "", "i", getNSelections, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetSelection", "i", "ii", getSelection, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AddSelection", "ii", "b", addSelection, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("RemoveSelection", "i", "b", removeSelection, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetSelection", "iii", "b", setSelection, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", getRangeExtents, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRangeExtents", "iiu", "iiii", getRangeExtents, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetOffsetAtPoint", "iiu", "i", getNoOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetCaretOffset", "i", "b", setCaretOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace bt::host::sdl::atspi
