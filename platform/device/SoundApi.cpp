// SoundApi.cpp: PlaySound over the device: the name to a file, the file to a
// clip (or the default alert), the clip to Device::playSound.
//
// SND_SYNC waits for the clip's length on the platform's clock.
#include "platform/host/Device.h"
#include "platform/host/SoundDefaultAlert.h"
#include "platform/host/DeviceFolders.h"
#include "platform/host/SoundFiles.h"
#include "platform/host/WaveFile.h"

#include <api/kernel.h>
#include <mmsystem.h>

#include <string_view>

namespace bt::host {

namespace {

std::optional<SoundClip> namedClip(std::u16string_view name)
{
    const auto storage = deviceStorageFolder();
    if (!storage) {
        // Only Linux paths can be found without a device folder.
        if (name.empty() || name.front() != u'/') {
            return std::nullopt;
        }
    }
    const std::filesystem::path root = storage.value_or("/nonexistent");
    const auto path = soundPathFor(name, root);
    if (!path) {
        return std::nullopt;
    }
    const auto found = name.front() == u'/' ? path : findIgnoringCase(*path, root);
    return found ? readWaveFile(*found) : std::nullopt;
}

}  // namespace

}  // namespace bt::host

BOOL PlaySound(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound)
{
    (void)hmod;
    if (pszSound == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if ((fdwSound & SND_LOOP) != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    auto clip = bt::host::namedClip(std::u16string_view(pszSound));
    if (!clip) {
        if ((fdwSound & SND_NODEFAULT) != 0) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        clip = bt::host::defaultAlertClip();
    }
    const uint64_t frames = clip->samples.size() / static_cast<size_t>(clip->channels);
    const auto lengthMs = static_cast<DWORD>((frames * 1000 + static_cast<uint64_t>(clip->sampleRate) - 1) /
                                             static_cast<uint64_t>(clip->sampleRate));
    bt::host::Device::instance().playSound(std::move(*clip));
    if ((fdwSound & SND_ASYNC) == 0) {
        Sleep(lengthMs);
    }
    return TRUE;
}
