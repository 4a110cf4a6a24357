#pragma once

#include <tree_sitter/api.h>

#include <cstdint>
#include <string_view>

namespace kestrivane::syntax {

// The tree-sitter parser of the calling thread (one per thread: parsers are not shareable).
TSParser* threadParser();

// Parses `text`; returns null when the time bound ran out.
TSTree* parseWithTreeSitter(std::string_view text, uint64_t timeoutMicros);

}  // namespace kestrivane::syntax
