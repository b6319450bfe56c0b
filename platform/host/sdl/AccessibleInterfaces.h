// AccessibleInterfaces.h: what the files serving the AT-SPI2 interfaces share:
// the object a handler is called for, its node, a reply built in place, and
// the vtables each interface's file defines (AccessibleObjects.cpp registers
// them all).
#pragma once

#include "platform/host/sdl/AccessibilityBus.h"

#include <optional>
#include <string>
#include <vector>

namespace bt::host::sdl::atspi {

using Object = AccessibilityBus::Object;

struct MessageRef {
    sd_bus_message* message = nullptr;
    ~MessageRef() { sd_bus_message_unref(message); }
};

inline Object& self(void* userdata) { return *static_cast<Object*>(userdata); }
inline const AccessibleNode& nodeOf(void* userdata)
{
    Object& o = self(userdata);
    return o.bus->node(o.index);
}

// A reply built by `fill`, sent; errors from sd-bus go back to the caller.
template <typename Fill>
int replyWith(sd_bus_message* m, Fill fill)
{
    MessageRef reply;
    int r = sd_bus_message_new_method_return(m, &reply.message);
    if (r >= 0) r = fill(reply.message);
    if (r >= 0) r = sd_bus_send(nullptr, reply.message, nullptr);
    return r;
}

inline int invalidIndex(sd_bus_error* error)
{
    return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "No such index");
}

// What the device cannot do on request: answered "no".
inline int refuse(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "b", false); }

// AccessibleText.cpp: a node's text a character (code point) at a time, and
// the request that selects characters start..end of an edit (end -1: to the
// end) and, with insert, types it over them; false where that cannot be.
std::vector<std::string> charactersOf(const std::string& text);
bool editText(void* userdata, int32_t start, int32_t end, std::optional<std::string> insert);
bool selectText(void* userdata, int32_t start, int32_t end);

extern const sd_bus_vtable kTextTable[];       // AccessibleText.cpp
extern const sd_bus_vtable kEditableTextTable[];  // AccessibleEditableText.cpp
extern const sd_bus_vtable kValueTable[];      // AccessibleValue.cpp
extern const sd_bus_vtable kTableTable[];      // AccessibleTable.cpp
extern const sd_bus_vtable kSelectionTable[];  // AccessibleTable.cpp

}  // namespace bt::host::sdl::atspi
