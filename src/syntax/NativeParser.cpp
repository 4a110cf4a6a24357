/*
 * Defines the keyword classes that the native Parser consults, and the parseNative entry point.
 * parseNative gives the source to a temporary Parser. Its constructor lexes the source into tokens
 * and reserves room in the builder. parseNative then calls run once, which parses the items under
 * one SourceFile node and returns the finished tree.
 */
#include "syntax/NativeParser.h"

#include "syntax/Parser.h"

namespace kestrivane::syntax::native {

// True for words that may come before a declaration as modifiers. Class is listed too, as in
// `class func`.
bool isModifierKeyword(Keyword k) {
  switch (k) {
    case Keyword::Public:
    case Keyword::Private:
    case Keyword::Fileprivate:
    case Keyword::Internal:
    case Keyword::Package:
    case Keyword::Open:
    case Keyword::Static:
    case Keyword::Final:
    case Keyword::Override:
    case Keyword::Mutating:
    case Keyword::Nonmutating:
    case Keyword::Lazy:
    case Keyword::Weak:
    case Keyword::Unowned:
    case Keyword::Dynamic:
    case Keyword::Optional:
    case Keyword::Required:
    case Keyword::Convenience:
    case Keyword::Indirect:
    case Keyword::Prefix:
    case Keyword::Postfix:
    case Keyword::Infix:
    case Keyword::Nonisolated:
    case Keyword::Isolated:
    case Keyword::Consuming:
    case Keyword::Borrowing:
    case Keyword::Distributed:
    case Keyword::Class:
      return true;
    default:
      return false;
  }
}

// Class and the modifier keywords are not listed here, so they return false.
bool isStatementKeyword(Keyword k) {
  switch (k) {
    case Keyword::Let:
    case Keyword::Var:
    case Keyword::Func:
    case Keyword::Struct:
    case Keyword::Enum:
    case Keyword::Protocol:
    case Keyword::Extension:
    case Keyword::Import:
    case Keyword::Typealias:
    case Keyword::If:
    case Keyword::Guard:
    case Keyword::For:
    case Keyword::While:
    case Keyword::Repeat:
    case Keyword::Switch:
    case Keyword::Case:
    case Keyword::Default:
    case Keyword::Do:
    case Keyword::Return:
    case Keyword::Throw:
    case Keyword::Break:
    case Keyword::Continue:
    case Keyword::Defer:
    case Keyword::In:
    case Keyword::Else:
    case Keyword::Where:
    case Keyword::Catch:
      return true;
    default:
      return false;
  }
}

}  // namespace kestrivane::syntax::native

namespace kestrivane::syntax {

// The source moves into the Parser's TreeBuilder and is lexed from there. The Parser exists only
// for this call.
std::unique_ptr<SyntaxTree> parseNative(std::string source) {
  return native::Parser(std::move(source)).run();
}

}  // namespace kestrivane::syntax
