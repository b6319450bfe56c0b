// SoundDefaultAlert.h: the device's own alert, played when a sound cannot be.
//
// The WAV is made by platform/host/sounds/make_alert.py and built into the library
// (platform/host/sounds/embed_sound.cmake), so it is there however the program runs.
#pragma once

#include "platform/host/Device.h"

#include <cstddef>
#include <span>

namespace bt::host {

// The shipped alert.wav, byte for byte.
std::span<const std::byte> defaultAlertWave();

// It decoded (once); empty only if the shipped file were not playable.
const SoundClip& defaultAlertClip();

}  // namespace bt::host
