// WaveFile.h: RIFF/WAVE decoding into the device's 16-bit sound clips.
//
// Bytes come from files anyone may have put on the device, so every length is
// checked against what is there and nothing is trusted; a malformed file is
// simply not playable.
#pragma once

#include "Device.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>

namespace bt::host {

// Files larger than this are not read (a sound for an alarm is seconds long).
inline constexpr std::uintmax_t kMaxWaveFileBytes = 64u << 20;

// The clip in a RIFF/WAVE image, or nullopt when it is not playable: it must
// hold a "fmt " chunk describing PCM (plain or extensible) with 8 (unsigned)
// or 16 (signed) bits per sample, one or two channels and a rate from 1000 to
// 384000 Hz, and a "data" chunk with at least one whole frame. A data chunk
// cut short by the end of the image plays the whole frames that are there;
// the RIFF size field is not relied on. 8-bit samples are widened to 16.
std::optional<SoundClip> decodeWave(std::span<const std::byte> bytes);

// decodeWave of a regular file's contents; nullopt when it cannot be read or
// is larger than kMaxWaveFileBytes.
std::optional<SoundClip> readWaveFile(const std::filesystem::path& path);

}  // namespace bt::host
