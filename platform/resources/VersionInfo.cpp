// VersionInfo.cpp: walking the version resource's node tree.
#include "platform/resources/VersionInfo.h"

#include <algorithm>

namespace bt::res {

namespace {

// Must agree with the signature note on FixedFileInfo; a record carrying any other value makes
// parseVersionInfo fail.
constexpr uint32_t kFixedSignature = 0xFEEF04BD;
constexpr size_t kFixedSize = 52;
constexpr uint16_t kTextValue = 1;

struct Node {
    std::u16string key;
    uint16_t valueLength = 0;
    uint16_t type = 0;
    Bytes value;
    Bytes children;
};

// One node starting at the reader's offset; the reader moves past it.
std::optional<Node> readNode(ByteReader& in, Bytes source)
{
    // Padding between siblings is skipped here, because the previous call leaves the reader at its
    // node's exact end.
    in.align(4);
    const size_t start = in.offset();
    const uint16_t length = in.u16();
    Node node;
    node.valueLength = in.u16();
    node.type = in.u16();
    // length counts from the node's start, so the 6 header bytes already read are added back: with
    // 20 bytes left, a length of up to 26 fits. The floor of 6 also keeps the callers' loops
    // moving forward.
    if (!in.ok() || length < 6 || length > in.remaining() + 6) {
        return std::nullopt;
    }
    // The body reader ends where the node ends but keeps offsets relative to source, so a key or
    // value cannot run into the next sibling and alignment still counts from the same origin.
    ByteReader body(source.first(start + length), in.offset());
    node.key = body.string();
    body.align(4);
    // Text values count characters, binary ones bytes.
    const size_t valueBytes = node.type == kTextValue ? size_t{node.valueLength} * 2 : node.valueLength;
    // An overstated value length is cut to what the node holds: 5 characters ask for 10 bytes, but
    // with 8 left only 8 are taken.
    node.value = body.take(std::min(valueBytes, body.remaining()));
    body.align(4);
    if (!body.ok()) {
        return std::nullopt;
    }
    // Whatever follows the value belongs to the children: a node at 0 with length 120 whose value
    // ends at 92 leaves 28 bytes.
    node.children = source.subspan(body.offset(), start + length - body.offset());
    in = ByteReader(source, start + length);
    return node;
}

// Stops at the first null or when under two bytes remain, so terminators and an odd last byte stay
// out of the text.
std::u16string textOf(Bytes value)
{
    std::u16string text;
    ByteReader in(value);
    while (in.remaining() >= 2) {
        const char16_t c = in.u16();
        if (c == 0) {
            break;
        }
        text.push_back(c);
    }
    return text;
}

void readStringTables(Bytes tables, std::map<std::u16string, std::u16string>& out)
{
    ByteReader in(tables);
    while (in.remaining() >= 6) {
        const auto table = readNode(in, tables);
        // A failed read leaves the reader inside the bad node with no known start for the next
        // one, so the walk ends; strings already gathered stay in out.
        if (!table) {
            return;
        }
        ByteReader values(table->children);
        while (values.remaining() >= 6) {
            const auto value = readNode(values, table->children);
            if (!value) {
                // Only this table is cut short; the outer reader already stands past it and goes
                // on with the next.
                break;
            }
            out.emplace(value->key, textOf(value->value));
        }
    }
}

}  // namespace

std::optional<VersionInfo> parseVersionInfo(Bytes data)
{
    ByteReader in(data);
    const auto root = readNode(in, data);
    // The size check comes first so that the 13 fields of 4 bytes read below, 52 in all, are
    // present.
    if (!root || root->key != u"VS_VERSION_INFO" || root->value.size() < kFixedSize) {
        return std::nullopt;
    }
    VersionInfo info;
    ByteReader fixed(root->value);
    FixedFileInfo& f = info.fixed;
    // The list order is the order of the fields in the record, so it must not be rearranged.
    for (uint32_t* field : {&f.signature, &f.structVersion, &f.fileVersionMS, &f.fileVersionLS,
             &f.productVersionMS, &f.productVersionLS, &f.fileFlagsMask, &f.fileFlags, &f.fileOS,
             &f.fileType, &f.fileSubtype, &f.fileDateMS, &f.fileDateLS}) {
        *field = fixed.u32();
    }
    if (f.signature != kFixedSignature) {
        return std::nullopt;
    }
    ByteReader children(root->children);
    while (children.remaining() >= 6) {
        const auto child = readNode(children, root->children);
        if (!child) {
            break;
        }
        if (child->key == u"StringFileInfo") {
            readStringTables(child->children, info.strings);
        }
    }
    return info;
}

}  // namespace bt::res
