// SoundServer.h: a private PulseAudio server for one test, playing into a
// null sink whose monitor a test records, made the process's sound server.
#pragma once

#include "tests/host/ChildProcess.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bt::test {

class SoundServer {
public:
    // Starts pulseaudio with one null sink and points SDL (SDL_AUDIODRIVER,
    // PULSE_SERVER) at it; fails the calling test when it does not answer.
    SoundServer();
    ~SoundServer();  // stops the server and a recording
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // pactl against this server; its stdout.
    std::string control(const std::string& arguments);
    // Records the sink's monitor, mono at rate, until stopRecording.
    void startRecording(int rate);
    std::vector<int16_t> stopRecording();

private:
    void start();  // ASSERTs cannot return from a constructor
    std::string m_folder, m_socket;
    std::unique_ptr<ChildProcess> m_server, m_recorder;
};

// How long a recording (or a clip) sounds: its 10 ms stretches louder than
// silence, in ms, wherever they lie.
int soundingMs(const std::vector<int16_t>& samples, int rate, int channels);

}  // namespace bt::test
