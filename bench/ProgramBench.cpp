// ProgramBench.cpp: the real program on the headless device, measured from inside.
//
//   program_bench startup              ends the process when the first full screen is presented
//   program_bench span idle|countdown S  CPU time, context switches and presents over S seconds
//   program_bench drift M              runs an M-minute countdown on the real clock: overrun per tick
//   program_bench callgrind N          manual clock; N ticks, N label and N full repaints, each
//                                      dumped as its own callgrind part
//   program_bench seed NAME MINUTES    stores one preset (for a windowed run on the same
//                                      data folder) and exits
//
// Every mode but callgrind runs on the real clock. Figures go to stdout as key=value lines.
#include "bench/BenchHost.h"

#include "app/TeaTimerApp.h"
#include "platform/host/Settings.h"
#include "platform/kernel/Processor.h"
#include "platform/kernel/Wait.h"
#include "ui/MainFrame.h"

#include <afxwin.h>
#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace bt::bench {
namespace {

using namespace std::chrono_literals;

const char16_t* const kPresetsKey = u"Software\\Halverin\\Corvanta\\Presets";

DWORD WINAPI ProgramThread(LPVOID)
{
    bt::kernel::runOnDeviceProcessor();
    return static_cast<DWORD>(AfxWinMain());
}

BenchHost& installHost(FirstFrame onFirstFrame)
{
    const host::Profile profile = host::Settings::fromEnvironment().profile();
    auto owned = std::make_unique<BenchHost>(profile.currentWidth(), profile.currentHeight(), onFirstFrame);
    BenchHost& benchHost = *owned;
    host::Device::install(std::move(owned), profile);
    return benchHost;
}

void startProgram()
{
    HANDLE thread = CreateThread(NULL, 0, ProgramThread, NULL, 0, NULL);
    if (thread == NULL) {
        std::fprintf(stderr, "program_bench: cannot start the program\n");
        std::exit(1);
    }
}

void tap(int x, int y)
{
    auto& device = host::Device::instance();
    device.inject({host::InputKind::PointerDown, x, y});
    device.inject({host::InputKind::PointerUp, x, y});
}

// The left soft key, which starts and stops the countdown.
void tapStartStop()
{
    const host::Profile profile = host::Device::instance().profile();
    tap(profile.currentWidth() / 4, profile.currentHeight() - 13 * profile.dpi / 96);
}

void seedPreset(const char16_t* name, DWORD minutes)
{
    HKEY hKey = NULL;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kPresetsKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL) !=
        ERROR_SUCCESS) {
        std::fprintf(stderr, "program_bench: cannot open the preset store\n");
        std::exit(1);
    }
    RegSetValueEx(hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&minutes), sizeof(minutes));
    RegCloseKey(hKey);
}

struct Usage {
    double cpuMs;
    long voluntary, involuntary;
};

Usage usageNow()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_nvcsw, usage.ru_nivcsw};
}

long pixels(const std::vector<Presented>& presents)
{
    long total = 0;
    for (const Presented& p : presents) {
        total += static_cast<long>(p.rect.right - p.rect.left) * (p.rect.bottom - p.rect.top);
    }
    return total;
}

[[noreturn]] void finish()
{
    std::fflush(stdout);
    std::_Exit(0);
}

[[noreturn]] void runStartup()
{
    installHost(FirstFrame::ExitProcess);
    startProgram();
    std::this_thread::sleep_for(60s);
    std::fprintf(stderr, "program_bench: no full screen was presented within a minute\n");
    std::_Exit(1);
}

[[noreturn]] void runSpan(bool countdown, int seconds)
{
    BenchHost& benchHost = installHost(FirstFrame::KeepRunning);
    if (countdown) {
        seedPreset(u"Bench", 30);  // outlasts any span
    }
    startProgram();
    std::this_thread::sleep_for(3s);  // start-up is not part of the span
    if (countdown) {
        tapStartStop();
        std::this_thread::sleep_for(500ms);
    }
    benchHost.clearPresents();
    const Usage before = usageNow();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Usage after = usageNow();
    const auto presents = benchHost.presents();
    std::printf("cpu_ms=%.1f\nvoluntary=%ld\ninvoluntary=%ld\npresents=%zu\npixels=%ld\n", after.cpuMs - before.cpuMs,
                after.voluntary - before.voluntary, after.involuntary - before.involuntary, presents.size(),
                pixels(presents));
    finish();
}

[[noreturn]] void runDrift(int minutes)
{
    BenchHost& benchHost = installHost(FirstFrame::KeepRunning);
    seedPreset(u"Bench", static_cast<DWORD>(minutes));
    startProgram();
    std::this_thread::sleep_for(3s);
    benchHost.clearPresents();
    const Clock::time_point started = Clock::now();
    tapStartStop();
    const auto rang = benchHost.waitForSound(std::chrono::minutes(minutes) + 60s);
    if (!rang) {
        std::fprintf(stderr, "program_bench: the countdown did not end\n");
        std::_Exit(1);
    }
    const int ticks = minutes * 60;
    const double overrunMs =
        std::chrono::duration<double, std::milli>(*rang - started).count() - ticks * 1000.0;
    // Each tick presents the time label once; its lateness against an ideal
    // second from the tap shows whether the delay is a start-up step or grows.
    const auto presents = benchHost.presents();
    double worstGapMs = 0;
    for (size_t i = 1; i < presents.size(); ++i) {
        const double gap = std::chrono::duration<double, std::milli>(presents[i].at - presents[i - 1].at).count();
        worstGapMs = std::max(worstGapMs, gap);
    }
    std::printf("ticks=%d\noverrun_ms=%.1f\noverrun_per_tick_ms=%.3f\npresents=%zu\nworst_gap_ms=%.1f\n", ticks,
                overrunMs, overrunMs / ticks, presents.size(), worstGapMs);
    finish();
}

// A part runs from one dump to the next and covers every thread: the manual
// clock holds the others blocked outside each phase. Dumping, not zeroing,
// before the phase keeps what ran earlier out of the calls still open.
template <typename Step>
void phase(BenchHost& benchHost, const char* name, int count, const RECT& label, Step step)
{
    step();  // warms caches the phase would otherwise count once
    kernel::settle();
    benchHost.clearPresents();
    CALLGRIND_DUMP_STATS_AT("warmup");
    for (int i = 0; i < count; ++i) {
        step();
        kernel::settle();
    }
    CALLGRIND_DUMP_STATS_AT(name);
    const auto presents = benchHost.presents();
    // A tick presents what changed of the label: a part of its rectangle.
    const auto notLabel = [&label](const Presented& p) {
        return p.rect.left < label.left || p.rect.top < label.top || p.rect.right > label.right ||
               p.rect.bottom > label.bottom;
    };
    const auto others = std::count_if(presents.begin(), presents.end(), notLabel);
    std::printf("%s_presents=%.2f\n%s_pixels=%.1f\n%s_other_presents=%ld\n", name,
                static_cast<double>(presents.size()) / count, name, static_cast<double>(pixels(presents)) / count,
                name, static_cast<long>(others));
    if (const auto other = std::find_if(presents.begin(), presents.end(), notLabel); other != presents.end()) {
        std::printf("%s_first_other=%d,%d,%d,%d\n", name, other->rect.left, other->rect.top, other->rect.right,
                    other->rect.bottom);
    }
}

[[noreturn]] void runCallgrind(int count)
{
    kernel::useManualClock();
    BenchHost& benchHost = installHost(FirstFrame::KeepRunning);
    seedPreset(u"Bench", 30);
    startProgram();
    kernel::settle();
    tapStartStop();
    kernel::settle();
    auto* frame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
    const HWND label = frame->m_view.m_labelTime.m_hWnd;
    RECT labelRect{};
    GetWindowRect(label, &labelRect);
    std::printf("label_area=%ld\n", static_cast<long>(labelRect.right - labelRect.left) *
                                         (labelRect.bottom - labelRect.top));
    phase(benchHost, "tick", count, labelRect, [] { kernel::advanceManualClock(1000); });
    phase(benchHost, "label", count, labelRect, [label] { InvalidateRect(label, NULL, TRUE); });
    phase(benchHost, "full", count, labelRect, [] { InvalidateRect(NULL, NULL, TRUE); });
    finish();
}

int number(const char* text)
{
    const int value = std::atoi(text);
    if (value <= 0) {
        std::fprintf(stderr, "program_bench: not a positive number: %s\n", text);
        std::exit(2);
    }
    return value;
}

}  // namespace
}  // namespace bt::bench

int main(int argc, char** argv)
{
    using namespace bt::bench;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "startup") {
        runStartup();
    }
    if (mode == "span" && argc == 4 && (std::strcmp(argv[2], "idle") == 0 || std::strcmp(argv[2], "countdown") == 0)) {
        runSpan(std::strcmp(argv[2], "countdown") == 0, number(argv[3]));
    }
    if (mode == "drift" && argc == 3) {
        runDrift(number(argv[2]));
    }
    if (mode == "callgrind" && argc == 3) {
        runCallgrind(number(argv[2]));
    }
    if (mode == "seed" && argc == 4) {
        const std::string name = argv[2];
        seedPreset(std::u16string(name.begin(), name.end()).c_str(), static_cast<DWORD>(number(argv[3])));
        finish();
    }
    std::fprintf(stderr, "usage: program_bench startup | span idle|countdown SECONDS | drift MINUTES | callgrind N | "
                         "seed NAME MINUTES\n");
    return 2;
}
