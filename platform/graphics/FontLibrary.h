// FontLibrary.h: maps logical fonts to installed faces.
//
// "Tahoma", an empty face name and the system font are the handheld's own
// face: DejaVu Sans from a pinned file (fonts-dejavu-core's regular and bold),
// so every machine draws the same pixels whatever its other fonts and
// fontconfig settings, and start-up never reads the system's font
// configuration. When the pinned file is missing or is not that face, and for
// every other face name, fontconfig matches (DejaVu Sans, else sans-serif); a
// face that is not installed falls back the same way, so resolving never
// fails while any font exists. Instances are made once per (file, size,
// synthesis) and kept.
//
// A character a face lacks is drawn from a fallback face: the first of
// fontconfig's sans-serif list (read once) whose character set has it; the
// face found for a character is kept, so drawing never asks fontconfig.
#pragma once

#include "platform/graphics/FontInstance.h"

#include <api/gdi.h>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

typedef struct _FcCharSet FcCharSet;

namespace bt::gfx {

class FontLibrary {
public:
    static FontLibrary& instance();

    // Null only when no font at all can be opened.
    std::shared_ptr<FontInstance> resolve(const LOGFONTW& logfont);
    // A face that has codePoint, at primary's em size and weight; null when no
    // installed face has it.
    std::shared_ptr<FontInstance> fallback(const FontInstance& primary, char32_t codePoint);

private:
    FontLibrary();
    ~FontLibrary();
    using Key = std::tuple<std::string, int, int, int>;  // file, face index, height, synthesis

    struct Face {
        std::string file;
        int index = 0;
        bool bold = false;    // the file's own weight and slant, before any synthesis
        bool italic = false;
    };
    struct FallbackFace {
        Face face;
        FcCharSet* charset;  // owned, kept for the life of the process
    };
    enum class Check { None, PinnedFace };
    struct MappedFile {
        const unsigned char* bytes;
        long size;
    };

    // Caller holds m_mutex for these.
    std::optional<Face> fontconfigFace(const LOGFONTW& logfont);
    void loadFontconfig();
    // Index into m_fallbackFaces, -1 for none.
    int fallbackFaceFor(char32_t codePoint);
    // fontconfig's sans-serif list, kept to the faces the device can draw.
    std::vector<FallbackFace> loadFallbackFaces();
    // The file mapped once for every face of it; null when it cannot be (FreeType then reads it itself).
    const MappedFile* mapped(const std::string& path);
    // Null when the file cannot be opened, or (Check::PinnedFace) is not the
    // pinned face; the pinned file of that weight is then not tried again.
    std::shared_ptr<FontInstance> instanceOf(const Face& face, const LOGFONTW& logfont, Check check);

    std::mutex m_mutex;
    std::shared_ptr<FreeType> m_freeType;
    std::map<Key, std::shared_ptr<FontInstance>> m_instances;
    std::map<std::string, MappedFile> m_files;
    std::array<bool, 2> m_pinnedRejected{};  // regular, bold
    bool m_fontconfigLoaded = false;
    std::optional<std::vector<FallbackFace>> m_fallbackFaces;
    std::unordered_map<char32_t, int> m_fallbackOf;
};

}  // namespace bt::gfx
