#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "rules/framework/Rule.h"

// Views a file builds in its own properties, functions and types, found by name.
namespace kestrivane::rules {

// The property binding or function named `name` that the type around `use` declares (in any
// of the file's declarations of that type), else one declared at the top level of the file;
// null when the file declares none.
SyntaxNode memberDeclaration(SyntaxNode use, std::string_view name);

// The struct or class named `name` declared in the file, or null.
SyntaxNode typeDeclarationNamed(SyntaxNode root, std::string_view name);

// The structs and classes a file declares, by name, found in one walk: for a caller that asks
// about many names. Answers as typeDeclarationNamed does (the first so named).
class TypeIndex {
 public:
  explicit TypeIndex(SyntaxNode root);
  SyntaxNode named(std::string_view name) const;

 private:
  std::unordered_map<std::string_view, SyntaxNode> types_;
};

// The `body` property binding of a view type declaration, or null.
SyntaxNode bodyOf(SyntaxNode typeDeclaration);

// What a property or function builds: a function's body, a computed property's accessors or
// a stored property's value; null for a stored property without a value.
SyntaxNode declaredContent(SyntaxNode declaration);

// True for a stored property binding without a value (`let icon: String`): whoever creates
// the type sets it.
bool isStoredWithoutValue(SyntaxNode binding);

// Where the file uses a member property or function of a type (`name`, `self.name`,
// `name(...)`): the outermost node of each use, the call for a function. For the `body` of a
// view type, the file's calls of that type (`Badge(...)`).
std::vector<SyntaxNode> usesOf(SyntaxNode declaration);

}  // namespace kestrivane::rules
