/*
 * Reads the module names of a file's import declarations from their text, split into words.
 * importedModules looks at the root's direct children of the generic declaration kind. moduleOf
 * accepts a declaration when every word before `import` is an attribute or an access level, then
 * skips an optional kind word and keeps the path up to its first dot.
 */
#include "rules/toolkit/ImportedModules.h"

#include <array>
#include <ranges>

namespace kestrivane::rules {

namespace {

constexpr auto kAccessLevels =
    std::to_array<std::string_view>({"public", "package", "internal", "fileprivate", "private"});
constexpr auto kImportKinds = std::to_array<std::string_view>(
    {"typealias", "struct", "class", "enum", "protocol", "let", "var", "func"});

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The words of a declaration, split at white space.
std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && isSpace(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && !isSpace(text[at])) ++at;
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  return words;
}

// The module an import declaration names, or "" for any other declaration.
std::string_view moduleOf(SyntaxNode declaration) {
  // `@preconcurrency import UIKit` gives the words `@preconcurrency`, `import` and `UIKit`; the
  // attribute passes the check below and `UIKit` is returned.
  const std::vector<std::string_view> words = wordsOf(declaration.trimmedText());
  const auto import = std::ranges::find(words, std::string_view("import"));
  if (import == words.end()) return {};
  for (auto word = words.begin(); word != import; ++word) {
    const bool attribute = word->starts_with('@');
    if (!attribute && std::ranges::find(kAccessLevels, *word) == kAccessLevels.end()) return {};
  }
  auto path = std::next(import);
  if (path != words.end() && std::ranges::find(kImportKinds, *path) != kImportKinds.end()) {
    ++path;
  }
  if (path == words.end()) return {};
  // `import struct Foo.Bar` skips `struct` and cuts `Foo.Bar` at the dot, giving `Foo`; a word
  // without a dot is returned whole.
  return path->substr(0, path->find('.'));
}

}  // namespace

std::vector<std::string_view> importedModules(SyntaxNode root) {
  std::vector<std::string_view> modules;
  for (const SyntaxNode child : root.children()) {
    if (!child.is(NodeKind::OtherDecl)) continue;
    if (const std::string_view module = moduleOf(child); !module.empty()) {
      modules.push_back(module);
    }
  }
  return modules;
}

}  // namespace kestrivane::rules
