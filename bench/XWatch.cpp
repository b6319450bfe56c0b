// XWatch.cpp: what a program shows on the X display, timed from outside it, the
// same way for Brewtick, the reference windows and the peer timers.
//
//   x_watch startup RUNS CMD...          RUNS times: exec -> its window mapped, and
//                                        exec -> every pixel of it drawn; the program
//                                        is ended (SIGTERM) after each
//   x_watch ready SECONDS [--click X,Y | --popup] CMD...
//                                        starts CMD; with --click, taps the window at
//                                        (X, Y) 2 s after it is drawn and counts from
//                                        the tap, else from exec; reports how late the
//                                        first drawing in the window after SECONDS is,
//                                        or with --popup, the first drawing in a window
//                                        the program maps after SECONDS (a timer that
//                                        redraws its icon every second, and shows the
//                                        ready state in a popup of its own)
//
// A window counts from the first map of a window of at least 16x16 pixels made
// after exec, anywhere in the tree (a tray icon is mapped inside its tray).
// Drawing is seen through a DAMAGE object on the root window, which reports
// drawing into every window below it. Figures go to stdout as key=value lines.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "x_watch: %s\n", what);
    std::exit(1);
}

double msSince(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Display {
public:
    Display()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c) != 0) {
            fail("no X display");
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (damage == nullptr || damage->present == 0) {
            fail("the X server has no DAMAGE");
        }
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));
        const xcb_damage_damage_t id = xcb_generate_id(m_c);
        xcb_damage_create(m_c, id, m_root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        watchTree(m_root);
        xcb_flush(m_c);
    }
    ~Display() { xcb_disconnect(m_c); }

    xcb_connection_t* connection() const { return m_c; }

    // Windows made from now on count as the program's.
    void startCounting() { m_counting = true; }

    struct Seen {
        std::optional<Clock::time_point> mapped, drawn;
        Rect window;  // root coordinates
        std::vector<std::pair<Clock::time_point, Rect>> damage;  // root coordinates, since startCounting
        std::vector<std::pair<Clock::time_point, xcb_window_t>> maps;  // the program's windows, as mapped
    };

    // Handles what has come in, waiting up to timeout for something.
    void pump(Seen& seen, std::chrono::milliseconds timeout)
    {
        pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
        if (xcb_poll_for_queued_event(m_c) == nullptr) {
            poll(&fd, 1, static_cast<int>(timeout.count()));
        }
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            handle(event, seen);
            std::free(event);
        }
        if (xcb_connection_has_error(m_c) != 0) {
            fail("the X connection broke");
        }
    }

    Rect geometry(xcb_window_t window)
    {
        auto* g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr);
        auto* t = xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, window, m_root, 0, 0), nullptr);
        Rect r;
        if (g != nullptr && t != nullptr) {
            r = {t->dst_x, t->dst_y, g->width, g->height};
        }
        std::free(g);
        std::free(t);
        return r;
    }

    xcb_window_t programWindow() const { return m_programWindow; }

private:
    void watch(xcb_window_t window)
    {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, window, XCB_CW_EVENT_MASK, &mask);
    }

    void watchTree(xcb_window_t window)
    {
        watch(window);
        auto* tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, window), nullptr);
        if (tree == nullptr) {
            return;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            watchTree(children[i]);
        }
        std::free(tree);
    }

    void handle(xcb_generic_event_t* event, Seen& seen)
    {
        const auto now = Clock::now();
        const uint8_t type = event->response_type & 0x7F;
        if (type == m_damageEvent) {
            const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            if (m_counting) {
                seen.damage.push_back({now, {d->area.x, d->area.y, d->area.width, d->area.height}});
                if (seen.mapped && !seen.drawn && covered(seen)) {
                    seen.drawn = now;
                }
            }
            return;
        }
        if (type == XCB_CREATE_NOTIFY) {
            const auto* c = reinterpret_cast<xcb_create_notify_event_t*>(event);
            watch(c->window);
            if (m_counting) {
                m_made.insert(c->window);
            }
            m_onRoot[c->window] = c->parent == m_root;
            m_known[c->window] = {c->x, c->y, c->width, c->height};
            return;
        }
        if (type == XCB_REPARENT_NOTIFY) {
            const auto* r = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
            m_onRoot[r->window] = r->parent == m_root;
            return;
        }
        // A window mapped small (a tray icon before its tray sizes it) counts once it is large enough.
        xcb_window_t window = XCB_NONE;
        if (type == XCB_MAP_NOTIFY) {
            window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            if (m_made.count(window) != 0) {
                m_mapped.insert(window);
                seen.maps.push_back({now, window});
            }
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* c = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            window = c->window;
            m_known[window] = {c->x, c->y, c->width, c->height};
        }
        if (window == XCB_NONE || seen.mapped || m_mapped.count(window) == 0) {
            return;
        }
        Rect r = geometry(window);
        if (r.w == 0 && m_onRoot[window]) {
            // Gone already (a program that draws once and exits): where its events put it.
            r = m_known[window];
        }
        if (r.w >= 16 && r.h >= 16) {
            seen.mapped = now;
            seen.window = r;
            m_programWindow = window;
            if (covered(seen)) {
                seen.drawn = now;
            }
        }
    }

    // Every pixel of the window has been drawn since exec.
    static bool covered(const Seen& seen)
    {
        const Rect& w = seen.window;
        std::vector<bool> cell(static_cast<std::size_t>(w.w) * w.h, false);
        long left = static_cast<long>(w.w) * w.h;
        for (const auto& [at, r] : seen.damage) {
            for (int y = std::max(r.y, w.y); y < std::min(r.y + r.h, w.y + w.h); ++y) {
                for (int x = std::max(r.x, w.x); x < std::min(r.x + r.w, w.x + w.w); ++x) {
                    const std::size_t i = static_cast<std::size_t>(y - w.y) * w.w + (x - w.x);
                    if (!cell[i]) {
                        cell[i] = true;
                        --left;
                    }
                }
            }
        }
        return left == 0;
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root;
    uint8_t m_damageEvent = 0;
    bool m_counting = false;
    std::set<xcb_window_t> m_made;
    std::set<xcb_window_t> m_mapped;
    std::map<xcb_window_t, Rect> m_known;  // from its create and configure events, relative to its parent
    std::map<xcb_window_t, bool> m_onRoot;
    xcb_window_t m_programWindow = 0;
};

pid_t spawn(char** argv)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        std::perror("x_watch: exec");
        _exit(127);
    }
    if (pid < 0) {
        fail("cannot fork");
    }
    return pid;
}

void end(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        usleep(50000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Waits until the window is mapped and drawn, or the time-out passes.
void waitDrawn(Display& display, Display::Seen& seen, std::chrono::seconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!seen.drawn && Clock::now() < deadline) {
        display.pump(seen, std::chrono::milliseconds(100));
    }
}

void printStats(const char* key, const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values) {
        sum += v;
    }
    const double mean = values.empty() ? 0 : sum / values.size();
    double var = 0;
    for (double v : values) {
        var += (v - mean) * (v - mean);
    }
    const double sd = values.size() > 1 ? std::sqrt(var / (values.size() - 1)) : 0;
    std::printf("%s_mean=%.2f\n%s_sd=%.2f\n%s_runs=%zu\n", key, mean, key, sd, key, values.size());
}

int runStartup(int runs, char** argv)
{
    // Held open across the runs: a server whose last client leaves resets, and refuses the next meanwhile.
    const Display keepAlive;
    std::vector<double> mapped, drawn;
    for (int i = 0; i < runs; ++i) {
        Display display;
        Display::Seen seen;
        display.startCounting();
        const auto start = Clock::now();
        const pid_t pid = spawn(argv);
        waitDrawn(display, seen, std::chrono::seconds(20));
        if (!seen.mapped || !seen.drawn) {
            end(pid);
            fail("the program's window was not mapped and drawn within 20 s");
        }
        mapped.push_back(msSince(start, *seen.mapped));
        drawn.push_back(msSince(start, *seen.drawn));
        end(pid);
    }
    printStats("mapped_ms", mapped);
    printStats("drawn_ms", drawn);
    return 0;
}

void click(Display& display, const Rect& window, int x, int y)
{
    xcb_connection_t* c = display.connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, static_cast<int16_t>(window.x + x),
                        static_cast<int16_t>(window.y + y), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // Answered once the server has handled all three.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool inside(const Rect& r, const Rect& w)
{
    return r.x < w.x + w.w && r.x + r.w > w.x && r.y < w.y + w.h && r.y + r.h > w.y;
}

enum class Ready { InWindow, InPopup };

int runReady(int seconds, std::optional<std::pair<int, int>> tap, Ready where, char** argv)
{
    Display display;
    Display::Seen seen;
    display.startCounting();
    auto start = Clock::now();
    const pid_t pid = spawn(argv);
    waitDrawn(display, seen, std::chrono::seconds(20));
    if (!seen.drawn) {
        end(pid);
        fail("the program's window was not mapped and drawn within 20 s");
    }
    if (tap) {
        const auto settleUntil = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < settleUntil) {
            display.pump(seen, std::chrono::milliseconds(100));
        }
        seen.window = display.geometry(display.programWindow());
        click(display, seen.window, tap->first, tap->second);
        start = Clock::now();
    }
    const auto due = start + std::chrono::seconds(seconds);
    seen.damage.clear();
    seen.maps.clear();
    const auto deadline = due + std::chrono::seconds(30);
    std::optional<Clock::time_point> shown;
    std::optional<std::pair<Clock::time_point, Rect>> popup;
    while (!shown && Clock::now() < deadline) {
        display.pump(seen, std::chrono::milliseconds(200));
        if (where == Ready::InPopup && !popup) {
            for (const auto& [at, window] : seen.maps) {
                if (at < due) {
                    continue;
                }
                if (const Rect r = display.geometry(window); r.w >= 16 && r.h >= 16) {
                    popup = {at, r};
                    break;
                }
            }
        }
        for (const auto& [at, r] : seen.damage) {
            const bool counts = where == Ready::InWindow ? at >= due && inside(r, seen.window)
                                                         : popup && at >= popup->first && inside(r, popup->second);
            if (counts) {
                shown = at;
                break;
            }
        }
        seen.damage.erase(std::remove_if(seen.damage.begin(), seen.damage.end(),
                                         [&](const auto& d) { return d.first < due; }),
                          seen.damage.end());
    }
    end(pid);
    if (!shown) {
        fail(where == Ready::InWindow ? "nothing was drawn in the window within 30 s after the time was up"
                                      : "no window was mapped and drawn within 30 s after the time was up");
    }
    std::printf("late_ms=%.1f\n", msSince(due, *shown));
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: x_watch startup RUNS CMD... | x_watch ready SECONDS [--click X,Y | --popup] CMD...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "startup") == 0) {
        return runStartup(std::max(1, std::atoi(argv[2])), argv + 3);
    }
    if (argc >= 4 && std::strcmp(argv[1], "ready") == 0) {
        std::optional<std::pair<int, int>> tap;
        Ready where = Ready::InWindow;
        int first = 3;
        if (std::strcmp(argv[3], "--popup") == 0 && argc >= 5) {
            where = Ready::InPopup;
            first = 4;
        } else if (std::strcmp(argv[3], "--click") == 0 && argc >= 6) {
            int x = 0;
            int y = 0;
            if (std::sscanf(argv[4], "%d,%d", &x, &y) != 2) {
                return usage();
            }
            tap = std::pair{x, y};
            first = 5;
        }
        return runReady(std::max(1, std::atoi(argv[2])), tap, where, argv + first);
    }
    return usage();
}
