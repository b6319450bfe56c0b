// SoundServer.cpp: pulseaudio and parec as child processes, ready when they answer.
#include "tests/sound/SoundServer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

// The leak checker's suppressions for this test process, which plays through SDL
// into a real server: SDL's PulseAudio hot-plug thread leaves its last sink and
// source queries unreleased when the audio system quits.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so\n";
}

// And the thread checker's: PulseAudio's client library hands its buffers between
// its threads through its own uninstrumented locks and atomics.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libpulse.so\nrace:libpulsecommon-*.so\n";
}

namespace bt::test {

namespace {

constexpr auto kAnswerTimeout = std::chrono::seconds(10);

// A test that crashes runs no destructor: its children must not outlive it.
std::vector<std::string> diesWithTheTest(std::vector<std::string> argv)
{
    if (haveProgram("setpriv")) {
        argv.insert(argv.begin(), {"setpriv", "--pdeathsig", "KILL", "--"});
    }
    return argv;
}

template <typename Done>
bool waitFor(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

SoundServer::SoundServer()
{
    start();
}

void SoundServer::start()
{
    m_folder = testDataDir().string() + "/sound-server";
    std::filesystem::create_directories(m_folder + "/run");
    chmod((m_folder + "/run").c_str(), 0700);
    m_socket = m_folder + "/run/native";
    const std::string log = m_folder + "/pulseaudio.log";
    // No configuration, no session bus, nothing but the sink and the socket.
    m_server = std::make_unique<ChildProcess>(
        diesWithTheTest({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                         "--disable-shm=yes", "-F", "/dev/null", "--load=module-null-sink sink_name=speaker",
                         "--load=module-native-protocol-unix auth-anonymous=1 socket=" + m_socket}),
        std::vector<std::string>{"HOME=" + m_folder, "XDG_RUNTIME_DIR=" + m_folder + "/run",
                                 "XDG_CONFIG_HOME=" + m_folder},
        std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS", "PULSE_SERVER"}, log, log);
    ASSERT_TRUE(waitFor([&] {
        int status = -1;
        runCommand("pactl --server=unix:" + m_socket + " info >/dev/null 2>&1", &status);
        return status == 0 || m_server->waitFor(std::chrono::milliseconds(0)).has_value();
    }));
    ASSERT_FALSE(m_server->waitFor(std::chrono::milliseconds(0)).has_value()) << readTextFile(log);
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    setenv("PULSE_SERVER", ("unix:" + m_socket).c_str(), 1);
}

SoundServer::~SoundServer()
{
    m_recorder.reset();
    if (m_server) {
        m_server->kill();
    }
    unsetenv("PULSE_SERVER");
}

std::string SoundServer::control(const std::string& arguments)
{
    return runCommand("pactl --server=unix:" + m_socket + " " + arguments + " 2>&1");
}

void SoundServer::startRecording(int rate)
{
    m_recorder = std::make_unique<ChildProcess>(
        diesWithTheTest({"parec", "--server=unix:" + m_socket, "--device=speaker.monitor", "--raw",
                         "--format=s16le", "--channels=1", "--rate=" + std::to_string(rate), "--latency-msec=20"}),
        std::vector<std::string>{}, std::vector<std::string>{}, m_folder + "/recording.raw",
        m_folder + "/parec.log");
    // Recording once the server has its stream.
    ASSERT_TRUE(waitFor([&] { return !control("list short source-outputs").empty(); }))
        << readTextFile(m_folder + "/parec.log");
}

std::vector<int16_t> SoundServer::stopRecording()
{
    if (!m_recorder) {
        return {};
    }
    m_recorder->signal(SIGINT);
    EXPECT_TRUE(m_recorder->waitFor(std::chrono::seconds(5)).has_value());
    m_recorder.reset();
    std::ifstream file(m_folder + "/recording.raw", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<int16_t> samples(bytes.size() / 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
}

int soundingMs(const std::vector<int16_t>& samples, int rate, int channels)
{
    // Louder than a resampler's noise, far below any sound a user hears.
    constexpr int kSilence = 300;
    const size_t stretch = static_cast<size_t>(rate / 100 * channels);
    int ms = 0;
    for (size_t start = 0; start + stretch <= samples.size(); start += stretch) {
        const auto loud = [](int16_t s) { return s > kSilence || s < -kSilence; };
        if (std::any_of(samples.begin() + static_cast<std::ptrdiff_t>(start),
                        samples.begin() + static_cast<std::ptrdiff_t>(start + stretch), loud)) {
            ms += 10;
        }
    }
    return ms;
}

}  // namespace bt::test
