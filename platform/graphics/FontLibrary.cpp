// FontLibrary.cpp: fontconfig matching and FreeType face loading.
#include "platform/graphics/FontLibrary.h"

#include "platform/graphics/HandleTable.h"

#include "platform/text/CaseFolding.h"
#include "platform/text/Encoding.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>

namespace bt::gfx {

namespace {

// Face names compare as the device compares them: without regard to case.
bool isSystemFaceName(std::u16string_view name)
{
    constexpr std::array<std::u16string_view, 4> kSystemFaces{u"Tahoma", u"System", u"MS Sans Serif",
                                                              u"MS Shell Dlg"};
    return name.empty() || std::any_of(kSystemFaces.begin(), kSystemFaces.end(), [name](std::u16string_view face) {
               return text::equalIgnoringCase(name, face);
           });
}

struct Match {
    std::string file;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    std::u16string family;
};

bool matchFace(const LOGFONTW& lf, Match& out)
{
    const WCHAR* const faceEnd = std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, u'\0');
    const std::u16string_view face(lf.lfFaceName, static_cast<std::size_t>(faceEnd - lf.lfFaceName));
    FcPattern* pattern = FcPatternCreate();
    if (!isSystemFaceName(face)) {
        const std::string name = text::utf8FromUtf16(face);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, lf.lfWeight >= FW_SEMIBOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (found == nullptr) {
        return false;
    }
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    const bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        out.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(found, FC_INDEX, 0, &out.index);
        FcPatternGetInteger(found, FC_WEIGHT, 0, &out.weight);
        FcPatternGetInteger(found, FC_SLANT, 0, &out.slant);
        if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch) {
            out.family = text::utf16FromUtf8(reinterpret_cast<const char*>(family));
        }
    }
    FcPatternDestroy(found);
    return ok;
}

}  // namespace

// The leak checker's default suppressions for every program that draws text:
// fontconfig keeps its configuration for the life of the process, since the font
// library is never torn down.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

FontLibrary& FontLibrary::instance()
{
    // Never destroyed: threads may still draw while the process exits, and
    // fontconfig's own teardown asserts if anything of it is still alive.
    static FontLibrary* library = new FontLibrary;
    return *library;
}

FontLibrary::FontLibrary() : m_freeType(std::make_shared<FreeType>()) { FcInit(); }

FontLibrary::~FontLibrary() = default;

std::shared_ptr<FontInstance> FontLibrary::resolve(const LOGFONTW& logfont)
{
    std::lock_guard lock(m_mutex);
    Match match;
    if (m_freeType->library == nullptr || !matchFace(logfont, match)) {
        return nullptr;
    }
    int synthesis = 0;
    if (logfont.lfWeight >= FW_SEMIBOLD && match.weight < FC_WEIGHT_DEMIBOLD) {
        synthesis |= static_cast<int>(Synthesis::Bold);
    }
    if (logfont.lfItalic != 0 && match.slant == FC_SLANT_ROMAN) {
        synthesis |= static_cast<int>(Synthesis::Oblique);
    }
    // A zero height asks for the default: the system font's.
    const int height = logfont.lfHeight != 0 ? logfont.lfHeight : systemFontRecord().lfHeight;
    const Key key{match.file, match.index, height, synthesis};
    if (const auto it = m_instances.find(key); it != m_instances.end()) {
        return it->second;
    }
    FT_Face face = nullptr;
    {
        std::lock_guard ftLock(m_freeType->mutex);
        if (FT_New_Face(m_freeType->library, match.file.c_str(), match.index, &face) != 0) {
            return nullptr;
        }
    }
    auto instance = std::make_shared<FontInstance>(m_freeType, face, height, static_cast<Synthesis>(synthesis),
                                                   match.family);
    m_instances.emplace(key, instance);
    return instance;
}

}  // namespace bt::gfx
