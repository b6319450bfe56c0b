// PresetsBench.cpp: Load and FillPresets with a large preset store (Google Benchmark).
//
// The program runs on the headless device with the manual clock, so nothing else
// happens meanwhile. Both calls run on the program's user-interface thread, as
// they do in the program, through a bench message the view is subclassed for;
// the time is taken there, without the cross-thread send around it.
#include "app/PresetList.h"
#include "app/TeaTimerApp.h"
#include "platform/kernel/Wait.h"
#include "ui/MainFrame.h"

#include <afxwin.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int kPresets = 10000;
const char16_t* const kPresetsKey = u"Software\\Halverin\\Corvanta\\Presets";
constexpr UINT WM_BENCH_LOAD = WM_APP + 0x100;
constexpr UINT WM_BENCH_FILL = WM_APP + 0x101;

WNDPROC s_viewProc = nullptr;
CMainFrame* s_frame = nullptr;
double s_seconds = 0;

LRESULT CALLBACK BenchViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_BENCH_LOAD || msg == WM_BENCH_FILL) {
        const auto start = std::chrono::steady_clock::now();
        if (msg == WM_BENCH_LOAD) {
            thePresets.Load();
        } else {
            s_frame->m_view.FillPresets();
        }
        s_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return 0;
    }
    return CallWindowProc(s_viewProc, hwnd, msg, wParam, lParam);
}

DWORD WINAPI ProgramThread(LPVOID)
{
    return static_cast<DWORD>(AfxWinMain());
}

void seedStore()
{
    HKEY hKey = NULL;
    RegCreateKeyEx(HKEY_CURRENT_USER, kPresetsKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL);
    for (int i = 0; i < kPresets; ++i) {
        const std::string ascii = "Tea " + std::to_string(100000 + i).substr(1);
        const std::u16string name(ascii.begin(), ascii.end());
        const DWORD minutes = 1 + i % 10;
        RegSetValueEx(hKey, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&minutes), sizeof(minutes));
    }
    RegCloseKey(hKey);
}

void run(benchmark::State& state, UINT msg)
{
    const HWND view = s_frame->m_view.m_hWnd;
    for (auto _ : state) {
        SendMessage(view, msg, 0, 0);
        bt::kernel::settle();  // the repaints a fill asks for are not part of it
        state.SetIterationTime(s_seconds);
    }
    state.counters["presets"] = static_cast<double>(thePresets.m_presets.GetSize());
}

void BM_Load(benchmark::State& state)
{
    run(state, WM_BENCH_LOAD);
    // The combo box points into the list Load replaced; fill it again before anything reads it.
    SendMessage(s_frame->m_view.m_hWnd, WM_BENCH_FILL, 0, 0);
}

void BM_FillPresets(benchmark::State& state) { run(state, WM_BENCH_FILL); }

// The reference for Load: the same store read by a bare enumeration loop.
void BM_EnumerateStore(benchmark::State& state)
{
    int values = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        HKEY hKey = NULL;
        RegOpenKeyEx(HKEY_CURRENT_USER, kPresetsKey, 0, KEY_READ, &hKey);
        values = 0;
        for (DWORD index = 0;; ++index) {
            WCHAR name[256];
            DWORD nameLength = 256;
            DWORD type = 0;
            DWORD data = 0;
            DWORD dataSize = sizeof(data);
            if (RegEnumValue(hKey, index, name, &nameLength, NULL, &type, reinterpret_cast<BYTE*>(&data),
                             &dataSize) != ERROR_SUCCESS) {
                break;
            }
            ++values;
        }
        RegCloseKey(hKey);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["presets"] = values;
}

BENCHMARK(BM_Load)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPresets)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnumerateStore)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    bt::kernel::useManualClock();
    seedStore();
    HANDLE thread = CreateThread(NULL, 0, ProgramThread, NULL, 0, NULL);
    bt::kernel::settle();
    s_frame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
    if (thread == NULL || s_frame == nullptr || thePresets.m_presets.GetSize() != kPresets) {
        std::fprintf(stderr, "presets_bench: the program did not start with %d presets\n", kPresets);
        return 1;
    }
    s_viewProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(s_frame->m_view.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BenchViewProc)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    std::_Exit(0);  // the program's exit would save 10,000 presets back
}
