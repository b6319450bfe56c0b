// AlertSamplesGen.cpp: a build tool that decodes the shipped alert.wav with the
// device's own decoder and writes its samples as a C++ source, so the program
// plays the built-in alert without decoding anything (libsndfile's code is then
// touched only for a sound file the user chose).
//   alert_samples_gen <alert.wav> <output.cpp>
#include "platform/host/WaveFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: alert_samples_gen <alert.wav> <output.cpp>\n");
        return 2;
    }
    const auto clip = bt::host::readWaveFile(argv[1]);
    if (!clip) {
        std::fprintf(stderr, "alert_samples_gen: %s is not a playable WAV file\n", argv[1]);
        return 1;
    }
    std::ostringstream out;
    out << "// Generated from platform/host/sounds/alert.wav by alert_samples_gen; do not edit.\n"
           "#include \"platform/host/SoundDefaultAlert.h\"\n\n"
           "#include <iterator>\n\n"
           "namespace {\n\n"
           "const int16_t kSamples[" << clip->samples.size() << "] = {";
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        out << (i % 16 == 0 ? "\n" : " ") << clip->samples[i] << ",";
    }
    out << "};\n\n"
           "}  // namespace\n\n"
           "bt::host::SoundClip bt::host::defaultAlertClip()\n"
           "{\n"
           "    return SoundClip{" << clip->sampleRate << ", " << clip->channels
        << ", std::vector<int16_t>(std::begin(kSamples), std::end(kSamples))};\n"
           "}\n";
    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    file.close();
    if (!file) {
        std::fprintf(stderr, "alert_samples_gen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
