#pragma once

#include <vector>

#include "rules/framework/Rule.h"

// Where a node sits: the code block or the type it belongs to.
namespace kestrivane::rules {

// The nearest function, initializer, accessor (computed property, getter, setter) or closure
// around `node`; the source file for top-level code. Local variables live there.
SyntaxNode enclosingCodeScope(SyntaxNode node);

// The same without the file: null for top-level code and for property initializers of a type.
SyntaxNode enclosingLocalScope(SyntaxNode node);

// The nearest class, struct, enum or extension declaration around `node`; null outside any.
SyntaxNode enclosingTypeDeclaration(SyntaxNode node);

// Every class, struct, enum or extension declaration of the file that declares or extends
// the same type as `typeDeclaration` (that one included), in source order.
std::vector<SyntaxNode> declarationsOfSameType(SyntaxNode root, SyntaxNode typeDeclaration);

}  // namespace kestrivane::rules
