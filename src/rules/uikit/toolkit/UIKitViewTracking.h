#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/framework/Rule.h"

// Helpers for the UIKit rules that learn, from the declarations of one file, which variables
// hold a view of a given class, and decide once the whole file has been seen.
namespace kestrivane::rules {

// `T(...)`, or `T.member(...)` with any member (`T.init(...)`, `T.systemButton(...)`).
bool isTypeConstruction(SyntaxNode call, std::string_view typeName);

// Names bound by `variableDecl` that hold a `typeName`: annotated exactly as `T`, `T!` or `T?`,
// or initialised with a construction of `T`. Only identifier patterns count.
std::vector<std::string_view> variablesOfType(SyntaxNode variableDecl, std::string_view typeName);

// A place recorded during the walk for a finding made after it.
struct RecordedPlace {
  int64_t line = 0;
  int64_t column = 0;
  std::string snippet;
};

// Line/column of `node` after its leading trivia.
RecordedPlace placeOf(SyntaxNode node);
// The same, with the node's text trimmed of whitespace at both ends as the snippet.
RecordedPlace placeWithTextOf(SyntaxNode node);

// Findings decided from maps are emitted in a stable order: by place, then by name.
struct NamedPlace {
  std::string_view name;
  const RecordedPlace* place;
};
void sortByPlace(std::vector<NamedPlace>& places);

}  // namespace kestrivane::rules
