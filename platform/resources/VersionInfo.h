// VersionInfo.h: the version resource's fixed record and its string fields.
//
// The resource is a tree of nodes (length, value length, type, key, value,
// children). The root "VS_VERSION_INFO" holds VS_FIXEDFILEINFO; its
// "StringFileInfo" child holds tables of named text values per language.
#pragma once

#include "platform/resources/ByteReader.h"

#include <map>
#include <optional>

namespace bt::res {

struct FixedFileInfo {
    uint32_t signature = 0;  // 0xFEEF04BD
    uint32_t structVersion = 0;
    uint32_t fileVersionMS = 0, fileVersionLS = 0;
    uint32_t productVersionMS = 0, productVersionLS = 0;
    uint32_t fileFlagsMask = 0, fileFlags = 0;
    uint32_t fileOS = 0, fileType = 0, fileSubtype = 0;
    uint32_t fileDateMS = 0, fileDateLS = 0;
};

struct VersionInfo {
    FixedFileInfo fixed;
    // Values of every string table, keyed by name; the first table wins a clash.
    std::map<std::u16string, std::u16string> strings;
};

// nullopt when the root is malformed or its fixed record is missing or unsigned.
// A malformed string table is skipped, the fixed record still counts.
std::optional<VersionInfo> parseVersionInfo(Bytes data);

}  // namespace bt::res
