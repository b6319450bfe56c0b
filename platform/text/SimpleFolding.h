// SimpleFolding.h: Unicode's simple case folding as data, written at build time
// from ICU by FoldingTableGen: each code point that folds to another, ascending.
#pragma once

#include <cstddef>

namespace bt::text {

struct CodePointFold {
    char32_t from;
    char32_t to;
};

extern const CodePointFold kSimpleFolds[];
extern const std::size_t kSimpleFoldCount;

}  // namespace bt::text
