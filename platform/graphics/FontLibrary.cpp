// FontLibrary.cpp: fontconfig matching and FreeType face loading.
//
// Every instance of a file shares one read-only mapping of it, read as
// needed (no read-ahead around each touch): the faces of a file cost the pages
// of its tables and glyphs in use, once.
#include "platform/graphics/FontLibrary.h"

#include "platform/graphics/HandleTable.h"

#include "platform/text/CaseFolding.h"
#include "platform/text/Encoding.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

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

// The face name up to its terminator (or the whole field when it has none).
std::u16string_view faceName(const LOGFONTW& lf)
{
    const WCHAR* const end = std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE, u'\0');
    return {lf.lfFaceName, static_cast<std::size_t>(end - lf.lfFaceName)};
}

// fonts-dejavu-core's files, a dependency of the project: the handheld's face
// drawn alike on every machine.
constexpr const char* kPinnedFamily = "DejaVu Sans";
constexpr const char* kPinnedFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                         "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

bool isPinnedFace(FT_Face face, bool bold)
{
    return face->family_name != nullptr && std::strcmp(face->family_name, kPinnedFamily) == 0 &&
           ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0) == bold && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
}

// What a fontconfig pattern says of its face; nothing without a file.
struct PatternFace {
    const char* file;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
};

std::optional<PatternFace> patternFace(const FcPattern* pattern)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    PatternFace face{reinterpret_cast<const char*>(file)};
    FcPatternGetInteger(pattern, FC_INDEX, 0, &face.index);
    FcPatternGetInteger(pattern, FC_WEIGHT, 0, &face.weight);
    FcPatternGetInteger(pattern, FC_SLANT, 0, &face.slant);
    return face;
}

}  // namespace

// The leak checker's default suppressions for every program that draws text:
// fontconfig keeps its configuration for the life of the process, since the font
// library is never torn down; glibc's newlocale, which the title bar's clock
// calls, keeps the list it splits LOCPATH into, once per call.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:__argz_add_sep\n";
}

FontLibrary& FontLibrary::instance()
{
    // Never destroyed: threads may still draw while the process exits, and
    // fontconfig's own teardown asserts if anything of it is still alive.
    static FontLibrary* library = new FontLibrary;
    return *library;
}

FontLibrary::FontLibrary() : m_freeType(std::make_shared<FreeType>()) {}

FontLibrary::~FontLibrary() = default;

std::shared_ptr<FontInstance> FontLibrary::resolve(const LOGFONTW& logfont)
{
    std::lock_guard lock(m_mutex);
    if (m_freeType->library == nullptr) {
        return nullptr;
    }
    const bool bold = logfont.lfWeight >= FW_SEMIBOLD;
    if (isSystemFaceName(faceName(logfont)) && !m_pinnedRejected[bold]) {
        if (auto instance = instanceOf(Face{kPinnedFiles[bold], 0, bold, false}, logfont, Check::PinnedFace)) {
            return instance;
        }
    }
    const std::optional<Face> face = fontconfigFace(logfont);
    return face ? instanceOf(*face, logfont, Check::None) : nullptr;
}

const FontLibrary::MappedFile* FontLibrary::mapped(const std::string& path)
{
    if (const auto it = m_files.find(path); it != m_files.end()) {
        return &it->second;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    void* bytes = MAP_FAILED;
    if (fstat(fd, &status) == 0 && status.st_size > 0) {
        bytes = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_SHARED, fd, 0);
    }
    close(fd);
    if (bytes == MAP_FAILED) {
        return nullptr;
    }
    madvise(bytes, static_cast<std::size_t>(status.st_size), MADV_RANDOM);
    // Kept for the life of the process, as the faces that point into it are.
    const MappedFile file{static_cast<const unsigned char*>(bytes), static_cast<long>(status.st_size)};
    return &m_files.emplace(path, file).first->second;
}

void FontLibrary::loadFontconfig()
{
    if (!m_fontconfigLoaded) {
        // Reads the system's whole font configuration: only for a face the pinned files do not give.
        FcInit();
        m_fontconfigLoaded = true;
    }
}

std::optional<FontLibrary::Face> FontLibrary::fontconfigFace(const LOGFONTW& lf)
{
    loadFontconfig();
    const std::u16string_view face = faceName(lf);
    FcPattern* pattern = FcPatternCreate();
    if (!isSystemFaceName(face)) {
        const std::string name = text::utf8FromUtf16(face);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kPinnedFamily));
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
        return std::nullopt;
    }
    std::optional<Face> match;
    if (const std::optional<PatternFace> f = patternFace(found)) {
        match = Face{f->file, f->index, f->weight >= FC_WEIGHT_DEMIBOLD, f->slant != FC_SLANT_ROMAN};
    }
    FcPatternDestroy(found);
    return match;
}

std::shared_ptr<FontInstance> FontLibrary::fallback(const FontInstance& primary, char32_t codePoint)
{
    std::lock_guard lock(m_mutex);
    if (m_freeType->library == nullptr) {
        return nullptr;
    }
    const int found = fallbackFaceFor(codePoint);
    if (found < 0) {
        return nullptr;
    }
    LOGFONTW logfont{};
    logfont.lfHeight = -std::max(1, static_cast<int>(std::lround(primary.ppem())));
    logfont.lfWeight = primary.bold() ? FW_BOLD : FW_NORMAL;
    return instanceOf((*m_fallbackFaces)[static_cast<std::size_t>(found)].face, logfont, Check::None);
}

int FontLibrary::fallbackFaceFor(char32_t codePoint)
{
    if (const auto it = m_fallbackOf.find(codePoint); it != m_fallbackOf.end()) {
        return it->second;
    }
    if (!m_fallbackFaces) {
        m_fallbackFaces = loadFallbackFaces();
    }
    int found = -1;
    for (std::size_t i = 0; i < m_fallbackFaces->size() && found < 0; ++i) {
        if (FcCharSetHasChar((*m_fallbackFaces)[i].charset, codePoint)) {
            found = static_cast<int>(i);
        }
    }
    m_fallbackOf.emplace(codePoint, found);
    return found;
}

std::vector<FontLibrary::FallbackFace> FontLibrary::loadFallbackFaces()
{
    loadFontconfig();
    std::vector<FallbackFace> faces;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (sorted == nullptr) {
        return faces;
    }
    for (int i = 0; i < sorted->nfont; ++i) {
        const FcPattern* font = sorted->fonts[i];
        const std::optional<PatternFace> f = patternFace(font);
        FcCharSet* charset = nullptr;
        FcBool scalable = FcFalse;
        FcBool color = FcFalse;
        FcPatternGetBool(font, FC_COLOR, 0, &color);
        // The device blends grey coverage in the text's colour: a colour
        // (bitmap) emoji face has no outlines to draw that way, so the
        // fallback for emoji is a monochrome outline face (Symbola).
        if (!f || FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch ||
            FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable || color ||
            f->slant != FC_SLANT_ROMAN || f->weight > FC_WEIGHT_MEDIUM) {
            continue;
        }
        faces.push_back({Face{f->file, f->index, false, false}, FcCharSetCopy(charset)});
    }
    FcFontSetDestroy(sorted);
    return faces;
}

std::shared_ptr<FontInstance> FontLibrary::instanceOf(const Face& face, const LOGFONTW& logfont, Check check)
{
    int synthesis = 0;
    if (logfont.lfWeight >= FW_SEMIBOLD && !face.bold) {
        synthesis |= static_cast<int>(Synthesis::Bold);
    }
    if (logfont.lfItalic != 0 && !face.italic) {
        synthesis |= static_cast<int>(Synthesis::Oblique);
    }
    // A zero height asks for the default: the system font's.
    const int height = logfont.lfHeight != 0 ? logfont.lfHeight : systemFontRecord().lfHeight;
    const Key key{face.file, face.index, height, synthesis};
    if (const auto it = m_instances.find(key); it != m_instances.end()) {
        return it->second;
    }
    FT_Face ftFace = nullptr;
    {
        std::lock_guard ftLock(m_freeType->mutex);
        const MappedFile* file = mapped(face.file);
        const bool opened =
            file != nullptr
                ? FT_New_Memory_Face(m_freeType->library, file->bytes, file->size, face.index, &ftFace) == 0
                : FT_New_Face(m_freeType->library, face.file.c_str(), face.index, &ftFace) == 0;
        if (!opened || (check == Check::PinnedFace && !isPinnedFace(ftFace, face.bold))) {
            if (opened) {
                FT_Done_Face(ftFace);
            }
            if (check == Check::PinnedFace) {
                m_pinnedRejected[face.bold] = true;
            }
            return nullptr;
        }
    }
    const char* family = ftFace->family_name != nullptr ? ftFace->family_name : "";
    auto instance = std::make_shared<FontInstance>(m_freeType, ftFace, height, static_cast<Synthesis>(synthesis),
                                                   text::utf16FromUtf8(family));
    m_instances.emplace(key, instance);
    return instance;
}

}  // namespace bt::gfx
