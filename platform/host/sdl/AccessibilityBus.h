// AccessibilityBus.h: the device on the desktop's accessibility bus (AT-SPI2
// over D-Bus): the tree of host/AccessibleTree.h served as objects a screen
// reader reads, the events a toolkit sends, and actions that tap.
//
// One thread of its own owns the connection. It finds the bus (the
// AT_SPI_BUS_ADDRESS setting, the X root window's AT_SPI_BUS property, else
// org.a11y.Bus on the session bus), embeds the application in the registry
// and answers requests from a snapshot of the tree, rebuilt (one short pass
// under the windowing lock) only after the screen changed. Events are sent
// only while the registry lists a listener for them, so a desktop without a
// reader costs nothing but a flag per present. No bus: nothing happens and
// nothing is printed. No program thread ever waits for this one.
#pragma once

#include "platform/host/AccessibleTree.h"
#include "platform/host/Device.h"

#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <systemd/sd-bus.h>

namespace bt::host::sdl {

class AccessibilityBus {
public:
    // Where a rectangle of the device's screen is on the desktop (DeviceWindow's
    // one mapping); called on the bus thread.
    using DesktopPlacement = std::function<PixelRect(const PixelRect& device)>;
    AccessibilityBus(Device& device, DesktopPlacement toDesktop);
    // Serves the objects on a connection the caller owns and processes, on the
    // caller's thread, without a registry or events: the request handler alone
    // (the fuzzer's). The connection must outlive this.
    AccessibilityBus(Device& device, DesktopPlacement toDesktop, sd_bus* connection);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // Something was drawn (any thread): the tree may have changed.
    void screenChanged();

    // Answers the requests that have come, on the connection's thread, as long
    // as the bus takes the answers: with kMaxQueuedWrites messages waiting to be
    // written it reads no more, so a bus (or a peer) that stops reading holds
    // its requests itself and this side's memory stays bounded. False once the
    // connection is gone.
    bool serve();
    // About 256 answers of a few hundred bytes: far beyond what a reader has in
    // flight, and well under a MiB.
    static constexpr uint64_t kMaxQueuedWrites = 256;

    // The request handler's side (AccessibleObjects.cpp): one object per node.
    struct Object {
        AccessibilityBus* bus = nullptr;
        int index = 0;
    };
    const AccessibleSnapshot& tree();  // current, rebuilt if the screen changed
    const AccessibleNode& node(int index) const { return m_tree.nodes[static_cast<size_t>(index)]; }
    Object* objectAt(const char* path);  // null for a path that names nothing
    int appendReference(sd_bus_message* reply, int index) const;  // (so); -1: the null object
    int appendDesktop(sd_bus_message* reply) const;
    std::string pathOf(int index) const;
    // What its label last told a reader (LabelAnnouncement.h); empty without a label.
    std::string descriptionOf(int index) const;
    PixelRect extentsOf(int index, uint32_t coordType) const;
    int nodeAt(int within, int x, int y, uint32_t coordType) const;  // -1 when none
    bool tap(int index);

private:
    void run();
    bool connect();
    bool backedUp() const;
    void registerObjects();
    void readListeners();
    void refresh(bool announce);
    void announceChanges(const AccessibleSnapshot& before);
    std::vector<int> followLabels(const std::string& focusBefore);  // the nodes whose description changed
    void announceEditing(int index, const AccessibleNode& was);
    bool listened(const std::string& event) const;
    void emit(int index, const char* interface, const char* member, const char* event, const std::string& detail,
              int detail1, int detail2, char valueType, const void* value);
    static int onListenerRegistered(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onListenerDeregistered(sd_bus_message* message, void* self, sd_bus_error* error);

    Device& m_device;
    DesktopPlacement m_toDesktop;
    int m_wakeFd = -1;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_dirty{true};
    std::atomic<bool> m_listening{false};
    std::thread m_thread;

    // The bus thread's own.
    sd_bus* m_bus = nullptr;
    std::string m_unique;
    std::string m_desktopName;
    std::string m_desktopPath;
    std::multiset<std::string> m_listeners;  // event names the registry listed
    AccessibleSnapshot m_tree;
    std::vector<Object> m_objects;
    std::map<std::string, std::string> m_heard;  // by a labelled node's id: its label's text last told
};

}  // namespace bt::host::sdl
