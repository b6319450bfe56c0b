// SoundDefaultAlert.h: the device's own alert, played when a sound cannot be.
//
// The WAV is made by platform/host/sounds/make_alert.py and decoded when the
// platform is built (platform/host/sounds/AlertSamplesGen.cpp), so it is there
// however the program runs, and playing it decodes nothing.
#pragma once

#include "platform/host/Device.h"

namespace bt::host {

// The shipped alert.wav's clip, a copy of its own for each caller: nothing of
// it stays in memory between alarms.
SoundClip defaultAlertClip();

}  // namespace bt::host
