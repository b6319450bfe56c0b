// SoundDefaultAlert.cpp: the built-in alert, decoded the first time it is asked for.
#include "platform/host/SoundDefaultAlert.h"

#include "platform/host/WaveFile.h"

namespace bt::host {

const SoundClip& defaultAlertClip()
{
    static const SoundClip clip = decodeWave(defaultAlertWave()).value_or(SoundClip{});
    return clip;
}

}  // namespace bt::host
