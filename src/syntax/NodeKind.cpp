/*
 * Returns "?" for every kind, without reading the argument.
 */
#include "syntax/NodeKind.h"

namespace kestrivane::syntax {

std::string_view toText(NodeKind kind) {
  (void)kind;
  return "?";
}

}  // namespace kestrivane::syntax
