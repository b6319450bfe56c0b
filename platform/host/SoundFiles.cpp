// SoundFiles.cpp: device path mapping and case-blind lookup.
#include "platform/host/SoundFiles.h"

#include "platform/text/CaseFolding.h"
#include "platform/text/Encoding.h"

#include <string>
#include <system_error>
#include <vector>

namespace bt::host {

namespace {

// The device's file system matches names as the device compares them, over all of
// Unicode; names on the disk are UTF-8.
bool sameFileName(const std::string& a, const std::string& b)
{
    return text::equalIgnoringCase(text::utf16FromUtf8(a), text::utf16FromUtf8(b));
}

}  // namespace

// Works on the text alone and never looks at the disk. A leading slash marks a Linux path,
// returned as it is; other names land under storage. "a.wav" maps to Windows/a.wav there, "\a.wav"
// to a.wav at its root, and "Sounds\a.wav" to Sounds/a.wav.
std::optional<std::filesystem::path> soundPathFor(std::u16string_view name, const std::filesystem::path& storage)
{
    const std::string utf8 = text::utf8FromUtf16(name);
    if (utf8.empty()) {
        return std::nullopt;
    }
    if (utf8.front() == '/') {
        return std::filesystem::path(utf8);
    }
    const bool rooted = utf8.front() == '\\';
    std::vector<std::string> parts;
    std::string part;
    // Runs one step past the end so the last part is stored by the same branch as the others.
    for (size_t i = 0; i <= utf8.size(); ++i) {
        if (i < utf8.size() && utf8[i] != '\\' && utf8[i] != '/') {
            part += utf8[i];
            continue;
        }
        if (part == "..") {
            // A ".." with nothing left to remove is ignored, so the parts cannot climb above
            // storage.
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
    // Tested on the original text because the loop drops trailing separators and dots; "\Windows\"
    // would otherwise pass as a file named Windows.
    const bool endsInFolder = utf8.back() == '\\' || utf8.back() == '/' || utf8.ends_with("\\.") ||
                              utf8.ends_with("\\..") || utf8.ends_with("/.") || utf8.ends_with("/..");
    if (parts.empty() || endsInFolder) {
        return std::nullopt;
    }
    std::filesystem::path path = storage;
    if (!rooted && parts.size() == 1) {
        path /= "Windows";
    }
    for (const auto& p : parts) {
        path /= p;
    }
    return path;
}

std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& path,
                                                      const std::filesystem::path& storage)
{
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        return path;
    }
    // The walk below starts at storage, so a path that lies outside it is refused.
    const auto relative = path.lexically_relative(storage);
    if (relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    std::filesystem::path found = storage;
    for (const auto& part : relative) {
        // An exact spelling wins at each level, which matters where the disk holds names differing
        // only in case.
        const auto exact = found / part;
        if (std::filesystem::exists(exact, error)) {
            found = exact;
            continue;
        }
        std::optional<std::filesystem::path> match;
        // With the error_code forms, a folder that cannot be listed ends the loop and gives
        // nullopt instead of throwing.
        for (std::filesystem::directory_iterator it(found, error), end; !error && it != end; it.increment(error)) {
            if (sameFileName(it->path().filename().string(), part.string())) {
                match = it->path();
                break;
            }
        }
        if (!match) {
            return std::nullopt;
        }
        found = *match;
    }
    return found;
}

}  // namespace bt::host
