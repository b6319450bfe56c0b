// AccessibleValue.cpp: the AT-SPI2 Value interface of things that show a
// number a reader may choose (the program's bar of minutes): read from the
// tree, chosen through the window's own answer to the value query.
#include "platform/host/sdl/AccessibleInterfaces.h"

#include <algorithm>
#include <cmath>

namespace bt::host::sdl::atspi {

namespace {

int getCurrent(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "d", static_cast<double>(nodeOf(userdata).value));
}

int getMinimum(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "d", static_cast<double>(nodeOf(userdata).lowest));
}

int getMaximum(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "d", static_cast<double>(nodeOf(userdata).highest));
}

// Whole steps: what the bar shows, one cell each.
int getIncrement(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
{
    return sd_bus_message_append(reply, "d", 1.0);
}

int getText(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "s", std::to_string(nodeOf(userdata).value).c_str());
}

// The nearest step the thing shows, as a toolkit's slider takes a value past its
// ends. A thing that does not show (a dialog over it) keeps its value, as it
// would under a tap; that is no error, since libatspi's clients abort on an
// error to a property set: the reader reads the value back. Only what cannot be
// a value at all is one.
int setCurrent(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* userdata,
               sd_bus_error* error)
{
    double wanted = 0;
    if (int r = sd_bus_message_read(value, "d", &wanted); r < 0) {
        return r;
    }
    const AccessibleNode& n = nodeOf(userdata);
    if (!std::isfinite(wanted)) {
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "Not a value");
    }
    const double step = std::clamp(std::round(wanted), static_cast<double>(n.lowest), static_cast<double>(n.highest));
    if ((n.states & stateBit(AccessibleState::Showing)) != 0) {
        chooseAccessibleValue(n.id, static_cast<int>(step));
    }
    return 0;
}

}  // namespace

const sd_bus_vtable kValueTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("MinimumValue", "d", getMinimum, 0, 0),
    SD_BUS_PROPERTY("MaximumValue", "d", getMaximum, 0, 0),
    SD_BUS_PROPERTY("MinimumIncrement", "d", getIncrement, 0, 0),
    SD_BUS_PROPERTY("Text", "s", getText, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("CurrentValue", "d", getCurrent, setCurrent, 0, 0),
    SD_BUS_VTABLE_END,
};

}  // namespace bt::host::sdl::atspi
