// MalformedImageTests.cpp: truncated and corrupted images and templates fail
// cleanly. Every cut is copied into a buffer of its exact size, so that the
// address sanitizer build catches any read past the end.
#include "tests/resources/ResourceFixtures.h"

#include "platform/resources/AcceleratorTable.h"
#include "platform/resources/DialogTemplate.h"
#include "platform/resources/Dib.h"
#include "platform/resources/IconGroup.h"
#include "platform/resources/MenuTemplate.h"
#include "platform/resources/VersionInfo.h"
#include "res/resource.h"
#include <windows.h>

#include <functional>
#include <map>

namespace bt::res {
namespace {

// The result owns its bytes, so a test can alter it without touching the resource data it came
// from.
std::vector<std::byte> copyOf(Bytes bytes) { return {bytes.begin(), bytes.end()}; }

// Writes the low byte first whatever the host's byte order: 0x0006FFFF becomes FF FF 06 00. The
// four bytes must already exist, as nothing is resized or checked.
void putU32(std::vector<std::byte>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<std::byte>(value >> (8 * i));
    }
}

void putU16(std::vector<std::byte>& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<std::byte>(value);
    bytes[at + 1] = static_cast<std::byte>(value >> 8);
}

// The inverse of putU32: it begins with the highest byte, at + 3, and shifts it up as the lower
// ones follow.
uint32_t getU32(const std::vector<std::byte>& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | std::to_integer<uint32_t>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

// Where each record of the image starts, and where the last one ends.
std::vector<size_t> recordStarts(const std::vector<std::byte>& image)
{
    std::vector<size_t> starts;
    size_t at = 0;
    while (at < image.size()) {
        starts.push_back(at);
        // The header size is at offset 4 and the data size at offset 0. Their sum is rounded up to
        // a multiple of 4, so a 32-byte header with 5 bytes of data moves on by 40. The image must
        // be well formed: two zero sizes would never advance.
        at += (getU32(image, at + 4) + getU32(image, at) + 3) & ~size_t{3};
    }
    // With the end added, record r lies between starts[r] and starts[r + 1], which is why the
    // loops over this list stop one short.
    starts.push_back(image.size());
    return starts;
}

TEST(ResourceMalformedImage, EveryCutOfTheProgramImage)
{
    const std::vector<std::byte>& image = test::programImage();
    const std::vector<size_t> starts = recordStarts(image);
    // Ties the walk above to the parser's own count before the walk is used to predict which cuts
    // are valid.
    ASSERT_EQ(starts.size(), programModule().entries().size() + 2);  // the empty first record, the end
    // A cut at the end of a record's data or in its padding leaves a smaller
    // valid image; any other cut fails.
    std::map<size_t, size_t> valid = {{0, 0}};
    for (size_t r = 0; r + 1 < starts.size(); ++r) {
        // The end of the data before padding. From here up to the next record's start, a cut loses
        // nothing but padding.
        const size_t end = starts[r] + getU32(image, starts[r] + 4) + getU32(image, starts[r]);
        for (size_t at = end; at <= starts[r + 1]; ++at) {
            // Record 0 is not an entry, so an image that ends after record r holds r entries: none
            // after record 0, one after record 1.
            valid[at] = r;  // records kept, less the empty first one
        }
    }
    for (size_t length = 0; length < image.size(); ++length) {
        const std::vector<std::byte> cut(image.begin(), image.begin() + static_cast<ptrdiff_t>(length));
        const auto entries = parseResourceFile(cut);
        const auto expected = valid.find(length);
        // Checks both directions: a cut inside a header or its data must be refused, and a cut on
        // a valid end must not be.
        ASSERT_EQ(entries.has_value(), expected != valid.end()) << "cut at " << length;
        if (entries) {
            EXPECT_EQ(entries->size(), expected->second) << "cut at " << length;
        }
    }
}

TEST(ResourceMalformedImage, FlippedRecordSizes)
{
    const std::vector<std::byte>& image = test::programImage();
    const std::vector<size_t> starts = recordStarts(image);
    for (size_t r = 0; r + 1 < starts.size(); ++r) {
        const size_t at = starts[r];
        // The bytes from this record's start to the end of the image. As a data size this is
        // already too much, since the header takes some of them; as a header size it would just
        // fit, hence beyond + 1 below.
        const uint32_t beyond = static_cast<uint32_t>(image.size() - at);
        // The largest values would wrap round to a small record if the sizes were added or rounded
        // up in 32 bits, and so pass a bounds check. The small header sizes, up to 31, leave no
        // room for a complete header.
        const struct {
            size_t field;  // 0: DataSize, 4: HeaderSize
            uint32_t value;
        } flips[] = {
            {0, beyond}, {0, 0xFFFFFFFF}, {0, 0x7FFFFFFF}, {0, 0x80000000},
            {4, 0}, {4, 8}, {4, 31}, {4, beyond + 1}, {4, 0xFFFFFFFF},
        };
        for (const auto& flip : flips) {
            // A fresh copy for each flip, so that one bad field is tested at a time.
            std::vector<std::byte> bad = image;
            putU32(bad, at + flip.field, flip.value);
            EXPECT_FALSE(parseResourceFile(bad)) << "record " << r << " field " << flip.field << " = " << flip.value;
            EXPECT_EQ(ResourceModule::open(bad), nullptr);
        }
    }
}

TEST(ResourceMalformedImage, UnterminatedNameInHeader)
{
    // The custom resource's type is a string; overwrite its terminator and the
    // name after it, so the type runs to the end of its header.
    std::vector<std::byte> image = test::programImage();
    const ResourceEntry* entry = programModule().find(named(u"CEUX"), named(u"HI_RES_AWARE"));
    ASSERT_NE(entry, nullptr);
    const std::vector<size_t> starts = recordStarts(image);
    for (size_t r = 0; r + 1 < starts.size(); ++r) {
        const size_t header = starts[r];
        const size_t headerSize = getU32(image, header + 4);
        // The type follows the two sizes. Read low byte first, this number is the units 0x0043 and
        // 0x0045, "C" and "E"; a numeric type would begin with 0xFFFF instead.
        if (getU32(image, header + 8) == 0x00450043) {  // "CE" of CEUX
            // The bound keeps the writes inside this header. The two size fields before it and the
            // data after it stay intact, so the missing terminator is what the parser has to
            // notice.
            for (size_t at = header + 8; at + 2 <= header + headerSize; at += 2) {
                putU16(image, at, u'A');
            }
            EXPECT_FALSE(parseResourceFile(image));
            return;
        }
    }
    // Without this the test would pass having corrupted nothing.
    FAIL() << "no CEUX record";
}

// The data is a view, so the module it came from must outlive the case.
struct TypedCase {
    const char* what;
    Bytes data;
    std::function<bool(Bytes)> parses;
};

std::vector<TypedCase> typedCases()
{
    const ResourceModule& p = programModule();
    // Static, because the returned cases still refer to this module's bytes after the function has
    // ended.
    static const auto fixture = ResourceModule::open(test::fixtureImage());
    // The parsers return different types, so each is wrapped to answer just whether it accepted
    // the bytes.
    auto menu = [](Bytes b) { return parseMenuTemplate(b).has_value(); };
    auto dialog = [](Bytes b) { return parseDialogTemplate(b).has_value(); };
    auto icon = [](Bytes b) { return parseIconImage(b).has_value(); };
    return {
        {"menu 128", *p.raw(ResourceType::Menu, IDR_MAINFRAME), menu},
        {"menu 132", *p.raw(ResourceType::Menu, IDR_PRESETS_MENUBAR), menu},
        {"extended menu", *fixture->raw(ResourceType::Menu, 8), menu},
        {"dialog 100", *p.raw(ResourceType::Dialog, IDD_ABOUTBOX), dialog},
        {"dialog 101", *p.raw(ResourceType::Dialog, IDD_PRESETS), dialog},
        {"extended dialog", *fixture->raw(ResourceType::Dialog, 7), dialog},
        {"accelerators", *p.raw(ResourceType::Accelerator, IDR_MAINFRAME),
            [](Bytes b) { return parseAcceleratorTable(b).has_value(); }},
        {"icon group", *p.raw(ResourceType::GroupIcon, IDR_MAINFRAME),
            [](Bytes b) { return parseIconGroup(b).has_value(); }},
        {"icon image 48", loadIcon(p, IDR_MAINFRAME, 48, 48)->bytes, icon},
        {"icon image mono", loadIcon(p, IDI_NOTIFY, 32, 32)->bytes, icon},
        {"bitmap", *p.raw(ResourceType::Bitmap, IDB_TEA), [](Bytes b) { return parseDib(b).has_value(); }},
        {"version", *p.raw(ResourceType::Version, 1), [](Bytes b) { return parseVersionInfo(b).has_value(); }},
    };
}

TEST(ResourceMalformedImage, EveryCutOfEachTemplateFails)
{
    for (const TypedCase& c : typedCases()) {
        // The whole template must parse first, or the failures of its cuts would prove nothing.
        ASSERT_TRUE(c.parses(c.data)) << c.what;
        // Runs from no bytes at all to one byte short of the whole, so even the loss of the last
        // byte has to be noticed.
        for (size_t length = 0; length < c.data.size(); ++length) {
            const std::vector<std::byte> cut = copyOf(c.data.first(length));
            ASSERT_FALSE(c.parses(cut)) << c.what << " cut at " << length << " of " << c.data.size();
        }
    }
}

TEST(ResourceMalformedImage, CorruptedCountsAndHeaders)
{
    const ResourceModule& p = programModule();
    // Each case changes one field at a fixed offset and leaves the rest valid. In the dialog,
    // offset 8 is the item count. In the menu, offset 0 is the version and offset 4 the first
    // item's flags, where writing 0 clears the end mark. Accelerator entries are 8 bytes, so size
    // - 8 is the last one's flags, and 0x09 lacks the 0x80 that marks the end. In the icon group,
    // offset 2 is the type, with 2 for cursors, and offset 4 the count.
    const struct {
        const char* what;
        Bytes data;
        // For bitmaps and icons the offsets are those of the info header: 0 its size, 4 the width,
        // 8 the height, 14 the bits per pixel, 32 the colours used. 0xFFFFFF00 is -256 as a signed
        // width. An icon's stored height covers the picture and its mask, 32 for 16 pixels, so 31
        // cannot be halved. In the version data, offset 0 is the root's length, and the signature
        // is at 40: 6 bytes of lengths and type, 32 of key text, 2 of padding.
        std::function<void(std::vector<std::byte>&)> corrupt;
        std::function<bool(Bytes)> parses;
    } cases[] = {
        {"dialog item count + 1", *p.raw(ResourceType::Dialog, IDD_ABOUTBOX),
            [](auto& b) { putU16(b, 8, 6); }, [](Bytes b) { return parseDialogTemplate(b).has_value(); }},
        {"menu without an end mark", *p.raw(ResourceType::Menu, IDR_ABOUT_MENUBAR),
            [](auto& b) { putU16(b, 4, 0); }, [](Bytes b) { return parseMenuTemplate(b).has_value(); }},
        {"menu of version 7", *p.raw(ResourceType::Menu, IDR_ABOUT_MENUBAR),
            [](auto& b) { putU16(b, 0, 7); }, [](Bytes b) { return parseMenuTemplate(b).has_value(); }},
        {"accelerators without a last entry", *p.raw(ResourceType::Accelerator, IDR_MAINFRAME),
            [](auto& b) { putU16(b, b.size() - 8, 0x09); }, [](Bytes b) { return parseAcceleratorTable(b).has_value(); }},
        {"icon group count + 1", *p.raw(ResourceType::GroupIcon, IDR_MAINFRAME),
            [](auto& b) { putU16(b, 4, 4); }, [](Bytes b) { return parseIconGroup(b).has_value(); }},
        {"icon group of cursors", *p.raw(ResourceType::GroupIcon, IDR_MAINFRAME),
            [](auto& b) { putU16(b, 2, 2); }, [](Bytes b) { return parseIconGroup(b).has_value(); }},
        {"bitmap wider than its bits", *p.raw(ResourceType::Bitmap, IDB_TEA),
            [](auto& b) { putU32(b, 4, 119); }, [](Bytes b) { return parseDib(b).has_value(); }},
        {"bitmap of huge width", *p.raw(ResourceType::Bitmap, IDB_TEA),
            [](auto& b) { putU32(b, 4, 0x7FFFFFFF); }, [](Bytes b) { return parseDib(b).has_value(); }},
        {"bitmap of negative width", *p.raw(ResourceType::Bitmap, IDB_TEA),
            [](auto& b) { putU32(b, 4, 0xFFFFFF00); }, [](Bytes b) { return parseDib(b).has_value(); }},
        {"bitmap of 7 bits per pixel", *p.raw(ResourceType::Bitmap, IDB_TEA),
            [](auto& b) { putU16(b, 14, 7); }, [](Bytes b) { return parseDib(b).has_value(); }},
        {"bitmap with a core header", *p.raw(ResourceType::Bitmap, IDB_TEA),
            [](auto& b) { putU32(b, 0, 12); }, [](Bytes b) { return parseDib(b).has_value(); }},
        {"bitmap header longer than the data", *p.raw(ResourceType::Bitmap, IDB_TEA),
            [](auto& b) { putU32(b, 0, 0xFFFFFFF0); }, [](Bytes b) { return parseDib(b).has_value(); }},
        {"mono icon with a 300-colour palette", loadIcon(p, IDI_NOTIFY, 16, 16)->bytes,
            [](auto& b) { putU32(b, 32, 300); }, [](Bytes b) { return parseIconImage(b).has_value(); }},
        {"icon of odd stored height", loadIcon(p, IDR_MAINFRAME, 16, 16)->bytes,
            [](auto& b) { putU32(b, 8, 31); }, [](Bytes b) { return parseIconImage(b).has_value(); }},
        {"version root longer than the data", *p.raw(ResourceType::Version, 1),
            [](auto& b) { putU16(b, 0, static_cast<uint16_t>(b.size() + 4)); }, [](Bytes b) { return parseVersionInfo(b).has_value(); }},
        {"version without its signature", *p.raw(ResourceType::Version, 1),
            [](auto& b) { putU32(b, 40, 0); }, [](Bytes b) { return parseVersionInfo(b).has_value(); }},
    };
    for (const auto& c : cases) {
        std::vector<std::byte> bad = copyOf(c.data);
        // Proves that the untouched bytes parse, so the failure after the change is due to that
        // change.
        ASSERT_TRUE(c.parses(bad)) << c.what << " (before corrupting)";
        c.corrupt(bad);
        EXPECT_FALSE(c.parses(bad)) << c.what;
    }
}

TEST(ResourceMalformedImage, StringBlockCutShort)
{
    // A block that ends inside its strings yields the strings before the cut and no more.
    const std::vector<std::byte> block = copyOf(*programModule().raw(ResourceType::String, 9));  // ids 128..143
    // Wraps the data in a single record with a 32-byte header, whose remaining fields stay zero.
    // In the type and the name, the low half 0xFFFF says that a number follows: 6 and 9. Block 9
    // covers the ids from (9 - 1) * 16 = 128.
    auto moduleWith = [](const std::vector<std::byte>& data) {
        std::vector<std::byte> image(32);
        putU32(image, 0, static_cast<uint32_t>(data.size()));
        putU32(image, 4, 32);
        putU32(image, 8, 0x0006FFFF);   // RT_STRING
        putU32(image, 12, 0x0009FFFF);  // block 9
        image.insert(image.end(), data.begin(), data.end());
        // Pads the image after the data size was written, so that size still gives the true end of
        // the cut block.
        image.resize((image.size() + 3) & ~size_t{3});
        return image;
    };
    // Strings 128 ("Brewtick\n\nBrewtick", 18 units) then 129 (18 units): cut inside 129.
    const size_t cut = 2 + 18 * 2 + 2 + 5 * 2;
    // The cut is 50 bytes: a length and 18 units make 38, then the next length and 5 of its 18
    // units make 12. The image is 82 bytes, padded to 84.
    const std::vector<std::byte> image = moduleWith({block.begin(), block.begin() + static_cast<ptrdiff_t>(cut)});
    const auto module = ResourceModule::open(image);
    // The record itself is well formed, so the module must open; the damage shows when a string is
    // looked up.
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->string(IDR_MAINFRAME), u"Brewtick\n\nBrewtick");
    // A string whose length runs past the block counts as absent and is not handed out in part,
    // and the same goes for ids after it.
    EXPECT_FALSE(module->string(IDS_TEA_READY));
    EXPECT_FALSE(module->string(IDS_DELETE_PRESET));
    WCHAR buffer[32];
    // The Windows call reports the missing string as a length of 0.
    EXPECT_EQ(LoadString(module->handle(), IDS_TEA_READY, buffer, 32), 0);
}

}  // namespace
}  // namespace bt::res
