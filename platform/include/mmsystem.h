// mmsystem.h: sound playback (owned by platform/host).
//
// PlaySound plays a WAV file: RIFF/WAVE, PCM, 8 or 16 bits, mono or stereo.
// Where a name leads:
//   "\Windows\Alarm1.wav"  a device path: under the device's storage folder,
//                          <data folder>/storage/Windows/Alarm1.wav, each part
//                          matched without regard to ASCII case when the exact
//                          spelling is not there
//   "Alarm1.wav"           a bare file name: in the device's \Windows folder
//   "Sounds\Chime.wav"     a relative path: from the device's root
//   "/home/u/chime.wav"    a Linux absolute path: as it is
// The data folder follows the same rule as the registry store's (see README).
// A name that is empty, missing or not playable plays the device's default
// alert instead, unless SND_NODEFAULT is given. Names are always file names:
// this device has no sound aliases, so SND_FILENAME changes nothing.
#pragma once

#include <windef.h>
#include <winerror.h>

#define SND_SYNC 0x0000        // return when the sound has played
#define SND_ASYNC 0x0001       // return at once; the sound plays in the background
#define SND_NODEFAULT 0x0002   // nothing (FALSE) instead of the default alert
#define SND_LOOP 0x0008        // not offered: FALSE with ERROR_NOT_SUPPORTED
#define SND_NOWAIT 0x2000      // the output is never busy here, so it changes nothing
#define SND_FILENAME 0x00020000

// Plays pszSound (a file name, see above); hmod is not used. A sound still
// playing is cut off. TRUE when a sound was started (the default alert counts);
// FALSE when nothing plays: SND_NODEFAULT with an unplayable name, SND_LOOP, or
// a null pszSound (stopping a sound is not offered), with ERROR_FILE_NOT_FOUND,
// ERROR_NOT_SUPPORTED or ERROR_INVALID_PARAMETER as the last error.
BOOL PlaySound(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound);
#define PlaySoundW PlaySound
