#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "syntax/SyntaxTree.h"

namespace kestrivane::syntax {

// The reference the native parser is measured against: tree-sitter-swift's tree lowered
// into our vocabulary. Only the differential tools, the benchmarks and the tests link it;
// the kestrivane binary does not.
//
// Never fails. A parse that runs past the time bound (microseconds, 0 = none) is marked
// severe and the tree is the source file node alone. Directive lines and comments are
// blanked in the text tree-sitter sees; node texts always come from `source`.
inline constexpr uint64_t kOracleTimeoutMicros = 3'000'000;
std::unique_ptr<SyntaxTree> parseWithOracle(std::string source,
                                            uint64_t timeoutMicros = kOracleTimeoutMicros);

// tree-sitter's parse with nothing else, for measuring what parsing alone costs.
// Returns the number of tree-sitter nodes.
size_t parseOnly(std::string_view source);

}  // namespace kestrivane::syntax
