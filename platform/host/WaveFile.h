// WaveFile.h: WAV images decoded into the device's 16-bit sound clips.
//
// The device plays the WAV encodings its codecs decode; libsndfile decodes
// them here. Bytes come from files anyone may have put on the device, so the
// image is read into memory under a size limit first and libsndfile sees
// only that image: nothing is trusted, and a malformed file is simply not
// playable.
#pragma once

#include "platform/host/Device.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>

namespace bt::host {

// Files larger than this are not read (a sound for an alarm is seconds long).
inline constexpr std::uintmax_t kMaxWaveFileBytes = 64u << 20;

// A clip never holds more samples than this (as many as the largest 16-bit
// PCM file has); a longer one, from a compressed file, plays its beginning.
inline constexpr size_t kMaxClipSamples = kMaxWaveFileBytes / 2;

// The clip in a RIFF/WAVE image (plain or extensible format), or nullopt when
// it is not playable. Playable encodings: PCM of 8 (unsigned), 16, 24 or 32
// bits, 32-bit float (clipped to full scale), mu-law, A-law, IMA ADPCM and
// Microsoft ADPCM; one or two channels; a rate from 1000 to 384000 Hz; at
// least one whole frame. A data chunk cut short by the end of the image
// plays the frames that are there; the RIFF size field is not relied on.
// Samples come out as signed 16-bit, interleaved.
std::optional<SoundClip> decodeWave(std::span<const std::byte> bytes);

// decodeWave of a regular file's contents; nullopt when it is not a regular
// file, cannot be read or is larger than kMaxWaveFileBytes.
std::optional<SoundClip> readWaveFile(const std::filesystem::path& path);

}  // namespace bt::host
