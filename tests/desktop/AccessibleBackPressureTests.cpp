// AccessibleBackPressureTests.cpp: a peer that sends requests and stops reading
// their answers: the objects stop reading once their answers back up, so what
// waits to be written stays bounded, and every request is answered once the
// peer reads again.
#include "platform/host/AccessibleTree.h"
#include "platform/host/Device.h"
#include "platform/host/sdl/AccessibilityBus.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <systemd/sd-bus.h>
#include <systemd/sd-id128.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

namespace bt::test {
namespace {

host::AccessibleSnapshot oneFrame()
{
    host::AccessibleSnapshot t;
    t.nodes.push_back({.id = "root", .children = {1}, .role = host::AccessibleRole::Application, .name = "Brewtick"});
    t.nodes.push_back({.id = "w1", .parent = 0, .role = host::AccessibleRole::Frame, .name = "Brewtick"});
    return t;
}

void pad(std::string& bytes, size_t to)
{
    bytes.resize((bytes.size() + to - 1) / to * to, '\0');
}

// A GetChildren call to the root, marshalled by hand (little-endian, no body).
std::string getChildren(uint32_t serial)
{
    std::string fields;
    const std::pair<char, const char*> values[] = {
        {'\1', "/org/a11y/atspi/accessible/root"}, {'\2', "org.a11y.atspi.Accessible"}, {'\3', "GetChildren"}};
    for (const auto& [code, value] : values) {
        pad(fields, 8);
        fields += code;
        fields += '\1';
        fields += code == '\1' ? 'o' : 's';
        fields += '\0';
        const uint32_t length = static_cast<uint32_t>(std::strlen(value));
        fields.append(reinterpret_cast<const char*>(&length), 4);
        fields.append(value, length + 1);
    }
    std::string message("l\1\0\1", 4);
    const uint32_t header[3] = {0, serial, static_cast<uint32_t>(fields.size())};
    message.append(reinterpret_cast<const char*>(header), sizeof header);
    message += fields;
    pad(message, 8);
    return message;
}

// Counts whole messages in what the server wrote, past its greeting line.
class Replies {
public:
    void take(int fd)
    {
        char buffer[65536];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
            m_bytes.append(buffer, static_cast<size_t>(n));
        }
        if (!m_greeted) {
            const size_t end = m_bytes.find("\r\n");
            if (end == std::string::npos) {
                return;
            }
            m_greeted = m_bytes.compare(0, 2, "OK") == 0;

            m_bytes.erase(0, end + 2);
        }
        while (m_bytes.size() >= 16) {
            uint32_t body = 0;
            uint32_t fields = 0;
            std::memcpy(&body, m_bytes.data() + 4, 4);
            std::memcpy(&fields, m_bytes.data() + 12, 4);
            const size_t size = (16 + fields + 7) / 8 * 8 + body;
            if (m_bytes.size() < size) {
                return;
            }
            m_returns += m_bytes[1] == '\2' ? 1 : 0;
            ++m_count;
            m_bytes.erase(0, size);
        }
    }
    int count() const { return m_count; }
    int returns() const { return m_returns; }

private:
    std::string m_bytes;
    bool m_greeted = false;
    int m_count = 0;
    int m_returns = 0;
};

TEST(AccessibleBackPressure, APeerThatStopsReadingHoldsItsRequestsAndGetsEveryAnswerLater)
{
    host::Device::install(std::make_unique<host::Host>(), host::Profile{});
    host::setAccessibleTreeSource({&oneFrame, nullptr});
    int fds[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds));
    sd_id128_t id;
    sd_id128_randomize(&id);
    sd_bus* server = nullptr;
    ASSERT_GE(sd_bus_new(&server), 0);
    sd_bus_set_fd(server, fds[0], fds[0]);
    sd_bus_set_server(server, 1, id);
    sd_bus_set_anonymous(server, 1);
    ASSERT_GE(sd_bus_start(server), 0);
    // Small buffers (after sd-bus's start, which sets its own), so answers back up soon.
    const int small = 4096;
    setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(fds[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    auto objects = std::make_unique<host::sdl::AccessibilityBus>(
        host::Device::instance(), [](const host::PixelRect& r) { return r; }, server);

    constexpr int kRequests = 20'000;
    std::string pending = std::string(1, '\0') + "AUTH ANONYMOUS 6274\r\nBEGIN\r\n";
    int made = 0;
    // The peer writes as much as the socket takes; nothing of it is read back.
    const auto push = [&] {
        for (;;) {
            if (pending.empty() && made < kRequests) {
                pending = getChildren(static_cast<uint32_t>(++made));
            }
            const ssize_t n = pending.empty() ? 0 : write(fds[1], pending.data(), pending.size());
            if (n <= 0) {
                return;
            }
            pending.erase(0, static_cast<size_t>(n));
        }
    };
    uint64_t mostQueued = 0;
    for (int round = 0; round < 2'000; ++round) {
        push();
        ASSERT_TRUE(objects->serve());
        uint64_t queued = 0;
        sd_bus_get_n_queued_write(server, &queued);
        mostQueued = std::max(mostQueued, queued);
    }
    EXPECT_LT(made, kRequests) << "the objects read on though their answers were not taken; most queued " << mostQueued;
    EXPECT_LE(mostQueued, host::sdl::AccessibilityBus::kMaxQueuedWrites + 1);

    // The peer reads again: every request it made is answered.
    Replies replies;
    for (int round = 0; round < 200'000 && replies.count() < kRequests; ++round) {
        replies.take(fds[1]);
        push();
        ASSERT_TRUE(objects->serve());
    }
    EXPECT_EQ(kRequests, replies.count());
    EXPECT_EQ(kRequests, replies.returns()) << "every answer a method return";
    objects.reset();
    sd_bus_flush_close_unref(server);
    close(fds[1]);
}

}  // namespace
}  // namespace bt::test
