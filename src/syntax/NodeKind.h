#pragma once

#include <cstdint>
#include <string_view>

namespace kestrivane::syntax {

// Node kinds of the lowered tree, named after the Swift syntax vocabulary the rules use.
enum class NodeKind : uint8_t {
  SourceFile,

  // Expressions
  CallExpr,  // calledExpression, ArgumentList?, trailing ClosureExpr?, AdditionalTrailingClosures?
  DeclRef,   // identifier, `self`, `Self`, operator reference
  MemberAccess,   // base? . DeclRef(member name)
  StringLiteral,  // StringSegment / Interpolation children
  ClosureExpr,    // ClosureSignature? then one CodeBlockItemList of statements
  BooleanLiteral,
  NilLiteral,
  IntegerLiteral,
  FloatLiteral,
  PrefixOperatorExpr,  // operatorText + operand (`-10`, `!flag`)
  PostfixOperatorExpr,
  SequenceExpr,  // one ExprList child holding operands and operator nodes, flat
  TupleExpr,     // `(a, b)` and parenthesised `(a)`; LabeledElement children
  ArrayExpr,
  DictionaryExpr,
  OptionalChaining,  // `b?`
  ForceUnwrap,       // `b!`
  SubscriptCall,     // `a[0]`
  KeyPathExpr,       // `\.name`
  TryExpr,
  AwaitExpr,
  IfExpr,
  SwitchExpr,
  MacroExpansion,  // `#selector(...)`, `#Preview { }`
  TypeExpr,        // a type in expression position (`as T`, `[Int].self` bases)
  OtherExpr,       // any other expression construct

  // Operators inside a SequenceExpr
  AssignmentOperator,  // `=`
  BinaryOperator,      // `+`, `==`, `&&`, `+=` (compound assignments included), ...
  TernaryOperator,     // `? middle :`
  CastOperator,        // `as`, `as?`, `as!`, `is` (followed by a TypeExpr element)

  // Parts of expressions
  ArgumentList,
  Argument,  // label? : expression
  AdditionalTrailingClosures,
  AdditionalTrailingClosure,  // label: ClosureExpr
  ClosureSignature,
  StringSegment,
  Interpolation,      // `\( ... )`
  LabeledElement,     // tuple / array element
  ExprList,           // the flat elements of a SequenceExpr (not an expression)
  CodeBlockItemList,  // statements of a closure or code block (not an expression)

  // Declarations
  VariableDecl,
  PatternBinding,
  IdentifierPattern,
  TuplePattern,
  WildcardPattern,
  OtherPattern,
  TypeAnnotation,
  Initializer,
  AccessorBlock,
  ClassDecl,
  StructDecl,
  EnumDecl,
  ProtocolDecl,
  ExtensionDecl,
  FunctionDecl,
  InitializerDecl,
  OtherDecl,  // actor, typealias, import, operator, associatedtype, deinit, subscript, enum case
  InheritanceClause,
  InheritedType,
  MemberBlock,
  CodeBlock,
  Parameter,
  DeclModifier,
  Attribute,

  // Statements
  Statement,  // return, guard, for, while, defer, throw, if/switch in statement position, ...

  // Text the parser could not make sense of; recognisable pieces inside are lowered.
  UnexpectedText,
  // Anything else worth keeping (type syntax, generic clauses, conditions, ...).
  Other,
};

std::string_view toText(NodeKind kind);

constexpr bool isExpressionKind(NodeKind kind) {
  return kind >= NodeKind::CallExpr && kind <= NodeKind::OtherExpr;
}

}  // namespace kestrivane::syntax
