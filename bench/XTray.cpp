// XTray.cpp: a system tray (the freedesktop XEmbed tray protocol) for the bench's
// private X display, so a peer timer that lives in the tray shows its icon there
// as it would on a desktop. It owns the tray selection, takes every icon that
// asks to dock, shows it 24x24 in a row, and runs until it is ended.
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kIconSize = 24;
constexpr uint32_t kRequestDock = 0;
constexpr uint32_t kEmbeddedNotify = 0;

xcb_atom_t atom(xcb_connection_t* c, const std::string& name)
{
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str()),
                                        nullptr);
    const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

void sendMessage(xcb_connection_t* c, xcb_window_t to, xcb_atom_t type, uint32_t mask, const uint32_t (&data)[5],
                 xcb_window_t about)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = about;
    message.type = type;
    std::memcpy(message.data.data32, data, sizeof(data));
    xcb_send_event(c, 0, to, mask, reinterpret_cast<const char*>(&message));
}

}  // namespace

int main()
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "x_tray: no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t selection = atom(c, "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber));
    const xcb_atom_t manager = atom(c, "MANAGER");
    const xcb_atom_t opcode = atom(c, "_NET_SYSTEM_TRAY_OPCODE");
    const xcb_atom_t orientation = atom(c, "_NET_SYSTEM_TRAY_ORIENTATION");
    const xcb_atom_t xembed = atom(c, "_XEMBED");

    // The tray: a grey strip in the top-left corner of the screen.
    const xcb_window_t tray = xcb_generate_id(c);
    const uint32_t values[] = {0xC0C0C0, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, tray, screen->root, 0, 0, 10 * kIconSize, kIconSize, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    const uint32_t horizontal = 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, tray, orientation, XCB_ATOM_CARDINAL, 32, 1, &horizontal);
    xcb_map_window(c, tray);
    xcb_set_selection_owner(c, tray, selection, XCB_CURRENT_TIME);
    sendMessage(c, screen->root, manager, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                {XCB_CURRENT_TIME, selection, tray, 0, 0}, screen->root);
    xcb_flush(c);

    // Slot by slot, left to right; an icon whose window goes frees its slot.
    std::vector<xcb_window_t> slots(10, XCB_NONE);
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_DESTROY_NOTIFY || type == XCB_UNMAP_NOTIFY) {
            const xcb_window_t gone = type == XCB_DESTROY_NOTIFY
                                          ? reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window
                                          : reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window;
            std::replace(slots.begin(), slots.end(), gone, xcb_window_t{XCB_NONE});
        }
        if (type == XCB_CLIENT_MESSAGE) {
            const auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
            const auto free = std::find(slots.begin(), slots.end(), xcb_window_t{XCB_NONE});
            if (m->type == opcode && m->data.data32[1] == kRequestDock && free != slots.end()) {
                const xcb_window_t icon = m->data.data32[2];
                *free = icon;
                const auto x = static_cast<int16_t>((free - slots.begin()) * kIconSize);
                xcb_reparent_window(c, icon, tray, x, 0);
                const uint32_t size[] = {kIconSize, kIconSize};
                xcb_configure_window(c, icon, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
                xcb_map_window(c, icon);
                sendMessage(c, icon, xembed, XCB_EVENT_MASK_NO_EVENT,
                            {XCB_CURRENT_TIME, kEmbeddedNotify, 0, tray, 0}, icon);
                xcb_flush(c);
            }
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}
