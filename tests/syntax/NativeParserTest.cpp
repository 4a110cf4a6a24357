/*
 * Checks the native parser against two references: the tree lowered from the oracle parse, where
 * both parsers are meant to agree, and fixed printed shapes where the native tree is meant to
 * follow the vocabulary instead. Both sides go through the same `printTopLevel`, so each check is
 * a string comparison that prints the source on failure. Several tables also require
 * `damageCount()` to be zero. Later tests read the tree through its accessors and compare raw node
 * records with the lowered tree. `expectWellFormed` is the structural check shared by the tests
 * for broken input, damage regions and deep nesting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "SyntaxPrinter.h"
#include "support/TestSupport.h"
#include "syntax/NativeParser.h"
#include "syntax/SyntaxTree.h"
#include "syntax/oracle/TreeSitterOracle.h"

namespace kestrivane::syntax {
namespace {

using syntax::testing::printTopLevel;

// Renders the native parse through the same printer as `printLowered`, so any difference between
// the two strings is a difference between the trees.
std::string printNative(const std::string& source) {
  return printTopLevel(*parseNative(source));
}

// Parses with the oracle and prints the lowered tree; this is the reference side of the agreement
// test.
std::string printLowered(const std::string& source) {
  return printTopLevel(*parseWithOracle(source));
}

// Constructs both parsers agree on: the native tree must be the lowered tree.
const char* const kAgreed[] = {
    R"(Text("x").font(.system(size: 14)))",
    "a.b = c + d",
    R"(Button(action: save) { Image(systemName: "x") } label: { Text("y") })",
    "foo(x)(y)",
    "let x: Int = -10, y = 2.5",
    "@IBOutlet weak var b: UIButton?",
    "let (a, _) = p",
    "var v: Int { get { 1 } }",
    "class A: UIViewController, Foo { override func viewDidLoad() { super.viewDidLoad() } }",
    R"(struct V: View { var body: some View { Text("a") } })",
    "enum E: String { case a }",
    "extension Foo: Bar {}",
    "protocol P: AnyObject { func f() }",
    "init(a: Int) { self.a = a }",
    "x = true ? nil : 1.5",
    "x += 1 + 2 * 3",
    "b!.c?.d = e[0]",
    "t = (1, b: 2)",
    "a = [1, 2]",
    "d = [a: 1]",
    R"(k = \Person.name)",
    "z = try await f()",
    "t = cond ? a + 1 : b as? Int",
    "if a is B {}",
    R"(s = "a\(b)c")",
    "foo { [weak self] x in x }",
    "v = if c { 1 } else { 2 }",
    "#Preview { V() }",
    "func f(_ x: Int) -> Int { return x }",
    "guard let x = y, x > 1 else { return }",
    "for i in 0..<10 where i > 2 { print(i) }",
    "do { try f() } catch { g() }",
    "x.map { $0 + 1 }.filter { $0 > 2 }",
    "let c = { (a: Int) -> Int in a }",
    "var v: Int = 0 { didSet { f() } }",
    "let v = Array<Int>()",
    "let a = b\n  .c()",
    "let a = b\n(c)",
    "HStack { Text(\"a\"); Image(\"b\") }",
    "internal extension [Item] { func f() {} }",
    "guard let x: T = y else { return }",
    "for x: Int in xs {}",
};

// Each snippet parses twice, once per parser, and the two printed trees must be equal; the failure
// message names the snippet.
TEST(NativeParserTest, AgreesWithTheLoweredTreeOnCommonConstructs) {
  for (const char* source : kAgreed) {
    EXPECT_EQ(printNative(source), printLowered(source)) << "source: " << source;
  }
}

// A source snippet and its expected printed tree; in the expected strings, separate top-level
// items are joined by ` | `.
struct ShapeCase {
  const char* source;
  const char* expected;
};

// Where the lowered tree departs from the vocabulary, the native tree follows the vocabulary.
const ShapeCase kVocabulary[] = {
    // A prefix operator applies to the whole postfix expression.
    {"x = -f(1)",
     "SequenceExpr(ExprList(DeclRef:x AssignmentOperator:= PrefixOperatorExpr(CallExpr(DeclRef:f "
     "ArgumentList(Argument(IntegerLiteral:1))))))"},
    {"y = -(x)",
     "SequenceExpr(ExprList(DeclRef:y AssignmentOperator:= PrefixOperatorExpr(TupleExpr("
     "LabeledElement(DeclRef:x)))))"},
    {"if !list.isEmpty {}",
     "Statement(PrefixOperatorExpr(MemberAccess(DeclRef:list DeclRef:isEmpty)))"},
    // Postfix expressions bind tighter than any infix operator.
    {R"(x = "a" + String(b))",
     "SequenceExpr(ExprList(DeclRef:x AssignmentOperator:= StringLiteral(StringSegment:a) "
     "BinaryOperator:+ CallExpr(DeclRef:String ArgumentList(Argument(DeclRef:b)))))"},
    {"r = try? D().decode(x)",
     "SequenceExpr(ExprList(DeclRef:r AssignmentOperator:= TryExpr(CallExpr(MemberAccess("
     "CallExpr(DeclRef:D ArgumentList:()) DeclRef:decode) ArgumentList(Argument(DeclRef:x))))))"},
    // Case patterns are expressions; `let` binds names.
    {"switch v { case .a: f() case let .b(q): g(q) }",
     "Statement(DeclRef:v Other(MemberAccess(DeclRef:a) CodeBlockItemList(CallExpr(DeclRef:f "
     "ArgumentList:()))) Other(OtherPattern(CallExpr(MemberAccess(DeclRef:b) ArgumentList("
     "Argument(IdentifierPattern:q)))) CodeBlockItemList(CallExpr(DeclRef:g ArgumentList("
     "Argument(DeclRef:q))))))"},
    // A parameter's default value belongs to the parameter.
    {"func f(a: Int = 3) {}", "FunctionDecl(Parameter(IntegerLiteral:3) CodeBlock:{})"},
    // A requirement without a body inside a class.
    {"class A { func f() }", "ClassDecl(MemberBlock(FunctionDecl:func f()))"},
    {"@available(iOS 17, *)\n#Preview { V() }",
     "MacroExpansion(Attribute:@available(iOS 17, *) ClosureExpr(CodeBlockItemList(CallExpr("
     "DeclRef:V ArgumentList:()))))"},
    {"@Test func `host and item are released together`() { #expect(a == b) }",
     "FunctionDecl(Attribute:@Test CodeBlock(CodeBlockItemList(MacroExpansion(ArgumentList("
     "Argument(SequenceExpr(ExprList(DeclRef:a BinaryOperator:== DeclRef:b))))))))"},
    {R"##(s = #""""#)##",
     R"##(SequenceExpr(ExprList(DeclRef:s AssignmentOperator:= StringLiteral(StringSegment:""))))##"},
    {"nonisolated(unsafe) var x = 1",
     "VariableDecl(DeclModifier:nonisolated(unsafe) PatternBinding(IdentifierPattern:x "
     "Initializer(IntegerLiteral:1)))"},
    {"func f() throws(E) -> Int { 1 }",
     "FunctionDecl(Other:Int CodeBlock(CodeBlockItemList(IntegerLiteral:1)))"},
    {"struct S: ~Copyable {}",
     "StructDecl(InheritanceClause(InheritedType:~Copyable) MemberBlock:{})"},
    {"@IBOutlet weak var b: UIButton!",
     "VariableDecl(Attribute:@IBOutlet DeclModifier:weak PatternBinding(IdentifierPattern:b "
     "TypeAnnotation(Other:UIButton!)))"},
    {"protocol P { var v: Int { get } }",
     "ProtocolDecl(MemberBlock(VariableDecl(PatternBinding(IdentifierPattern:v TypeAnnotation("
     "Other:Int) AccessorBlock:{ get }))))"},
    {"func f() { defer { g() } }",
     "FunctionDecl(CodeBlock(CodeBlockItemList(Statement(CodeBlockItemList(CallExpr(DeclRef:g "
     "ArgumentList:()))))))"},
    // A closure followed by the body on the same line is a trailing closure in a condition.
    {"if xs.contains { $0 > 1 } { }",
     "Statement(CallExpr(MemberAccess(DeclRef:xs DeclRef:contains) ClosureExpr(CodeBlockItemList("
     "SequenceExpr(ExprList(DeclRef:$0 BinaryOperator:> IntegerLiteral:1))))))"},
    {"@attached(peer)\npublic macro F() =\n  #externalMacro(module: \"M\", type: \"T\")",
     "OtherDecl(Attribute:@attached(peer) DeclModifier:public MacroExpansion(ArgumentList("
     "Argument[module](StringLiteral(StringSegment:M)) Argument[type](StringLiteral("
     "StringSegment:T)))))"},
    {"for case let c? in cs {}",
     "Statement(OtherPattern(OptionalChaining(IdentifierPattern:c)) DeclRef:cs)"},
    {"let t = try decode([Item].self)",
     "VariableDecl(PatternBinding(IdentifierPattern:t Initializer(TryExpr(CallExpr(DeclRef:decode "
     "ArgumentList(Argument(MemberAccess(TypeExpr:[Item] DeclRef:self))))))))"},
};

// Needs both a clean parse and the exact shape, so a tree that prints right but counted damage
// still fails.
TEST(NativeParserTest, FollowsTheVocabularyWhereTheLoweringDeparts) {
  for (const ShapeCase& c : kVocabulary) {
    auto tree = parseNative(c.source);
    // The snippet is parsed a second time inside `printNative`; this first parse is kept only to
    // read the damage count.
    EXPECT_EQ(tree->damageCount(), 0) << "source: " << c.source;
    EXPECT_EQ(printNative(c.source), c.expected) << "source: " << c.source;
  }
}

// Recent language features real code uses: each parses without damage.
const char* const kModernSwift[] = {
    "for x in repeat each xs { }",
    "func f<each T>(_ x: repeat each T) -> (repeat each T) { (repeat each x) }",
    "func f<each T>(_ x: repeat each T) { repeat print(each x) }",
    "struct P<each T> { var v: (repeat each T) }",
    "let n = each.count",
    "func g(_ v: some View, _ w: any P) -> some View { v }",
    "let a: [any P] = [], b = x as any P, c: (any P)? = nil",
    "func f() async throws(MyError) -> Int { 1 }",
    "let c = { () throws(E) -> Int in 1 }",
    "do throws(E) { try f() } catch { }",
    "func h<T: ~Copyable>(_ t: borrowing T) {}",
    "extension S: Copyable where T: ~Copyable {}",
    "nonisolated(unsafe) static var y: Int = 1",
    "let v = `a b`()",
    "@Suite(\"Things\") struct T { @Test(\"x\") func t() throws { #expect(throws: E.self) { try "
    "f() } } }",
    "@Test(arguments: [1, 2]) func t(x: Int) async throws { #expect(x > 0, \"positive\") }",
    "let y = try #require(x)",
    "let r = #/a+(b)/#",
    "let r = #/\n  a+ # digits\n/#",
    "if let m = try? /x/.wholeMatch(in: s) { s.replacing(/\\s+/, with: \" \") }",
    "let half = total/2 + a / b\nx /= 2",
};

// Checks the damage counter and also every descendant, so text skipped into an `UnexpectedText`
// node fails the test even if it was not counted.
TEST(NativeParserTest, ParsesRecentLanguageFeaturesWithoutDamage) {
  for (const char* source : kModernSwift) {
    auto tree = parseNative(source);
    EXPECT_EQ(tree->damageCount(), 0) << "source: " << source;
    for (SyntaxNode n : tree->root().descendants()) {
      EXPECT_FALSE(n.is(NodeKind::UnexpectedText)) << "source: " << source;
    }
  }
}

// Language hazards, decided the way the Swift parser decides them.
const ShapeCase kHazards[] = {
    // `<` starts generic arguments only when a type list and a closing token follow.
    {"a = b < c && d > (e)",
     "SequenceExpr(ExprList(DeclRef:a AssignmentOperator:= DeclRef:b BinaryOperator:< DeclRef:c "
     "BinaryOperator:&& DeclRef:d BinaryOperator:> TupleExpr(LabeledElement(DeclRef:e))))"},
    {"a = f(G<T>.x)",
     "SequenceExpr(ExprList(DeclRef:a AssignmentOperator:= CallExpr(DeclRef:f ArgumentList("
     "Argument(MemberAccess(TypeExpr:G<T> DeclRef:x))))))"},
    // `>>` closing nested lists is split into `>` tokens; between operands it is a shift.
    {"let w = Dictionary<String, Set<Int>>()",
     "VariableDecl(PatternBinding(IdentifierPattern:w Initializer(CallExpr(TypeExpr:Dictionary<"
     "String, Set<Int>> ArgumentList:()))))"},
    {"z = x as! Array<Array<Int>>",
     "SequenceExpr(ExprList(DeclRef:z AssignmentOperator:= DeclRef:x CastOperator:as! "
     "TypeExpr:Array<Array<Int>>))"},
    {"let x: Set<Array<Int>>?= nil",
     "VariableDecl(PatternBinding(IdentifierPattern:x TypeAnnotation(Other:Set<Array<Int>>?) "
     "Initializer(NilLiteral:nil)))"},
    {"s = a >> b >>> c",
     "SequenceExpr(ExprList(DeclRef:s AssignmentOperator:= DeclRef:a BinaryOperator:>> DeclRef:b "
     "BinaryOperator:>>> DeclRef:c))"},
    {"s = a<b>>c",
     "SequenceExpr(ExprList(DeclRef:s AssignmentOperator:= DeclRef:a BinaryOperator:< DeclRef:b "
     "BinaryOperator:>> DeclRef:c))"},
    // A line break before `(` or `[` ends the expression; before `.member` it continues.
    {"a = b\n[1].count",
     "SequenceExpr(ExprList(DeclRef:a AssignmentOperator:= DeclRef:b)) | MemberAccess(ArrayExpr("
     "LabeledElement(IntegerLiteral:1)) DeclRef:count)"},
    // Operators by whitespace: `a -b` is not a subtraction; `a - b` and `a-b` are.
    {"f(a-b, a - b)",
     "CallExpr(DeclRef:f ArgumentList(Argument(SequenceExpr(ExprList(DeclRef:a BinaryOperator:- "
     "DeclRef:b))) Argument(SequenceExpr(ExprList(DeclRef:a BinaryOperator:- DeclRef:b)))))"},
    {"x = a!\ny = b?.c",
     "SequenceExpr(ExprList(DeclRef:x AssignmentOperator:= ForceUnwrap(DeclRef:a))) | "
     "SequenceExpr(ExprList(DeclRef:y AssignmentOperator:= MemberAccess(OptionalChaining("
     "DeclRef:b) DeclRef:c)))"},
    // No trailing closure in a condition: the brace is the body.
    {"while ok { step() }",
     "Statement(DeclRef:ok CodeBlockItemList(CallExpr(DeclRef:step "
     "ArgumentList:())))"},
    // `#if` lines anywhere: the branches read in sequence.
    {"V()\n#if os(iOS)\n  .a()\n#else\n  .b()\n#endif\n  .c()",
     "CallExpr(MemberAccess(CallExpr(MemberAccess(CallExpr(MemberAccess(CallExpr(DeclRef:V "
     "ArgumentList:()) DeclRef:a) ArgumentList:()) DeclRef:b) ArgumentList:()) DeclRef:c) "
     "ArgumentList:())"},
    {"let r = /a+/\nlet q = x / y / z",
     "VariableDecl(PatternBinding(IdentifierPattern:r Initializer(OtherExpr:/a+/))) | "
     "VariableDecl(PatternBinding(IdentifierPattern:q Initializer(SequenceExpr(ExprList(DeclRef:x "
     "BinaryOperator:/ DeclRef:y BinaryOperator:/ DeclRef:z)))))"},
    {"sel = #selector(f(_:with:))",
     "SequenceExpr(ExprList(DeclRef:sel AssignmentOperator:= MacroExpansion(CallExpr(DeclRef:f "
     "ArgumentList(Argument[_]:_: Argument[with]:with:)))))"},
};

// Only the printed shape is compared here; damage is not asserted for these snippets.
TEST(NativeParserTest, ResolvesTheGrammarHazards) {
  for (const ShapeCase& c : kHazards) {
    EXPECT_EQ(printNative(c.source), c.expected) << "source: " << c.source;
  }
}

// Valid shapes real apps write that the parser once damaged (bench/damage-report.py lists the
// next ones): each parses without damage, into this tree, the way Swift's parser reads it.
const ShapeCase kRealAppShapes[] = {
    // In a type, `<` after a name opens its generic arguments, spaced or on the next line.
    {"func d() -> Future <Void, Error>", "FunctionDecl(Other:Future <Void, Error>)"},
    {"lazy var s: ListSelector\n    <Command, Command.Model> = { make() }()",
     "VariableDecl(DeclModifier:lazy PatternBinding(IdentifierPattern:s TypeAnnotation(Other:"
     "ListSelector\n    <Command, Command.Model>) Initializer(CallExpr(ClosureExpr("
     "CodeBlockItemList(CallExpr(DeclRef:make ArgumentList:()))) ArgumentList:()))))"},
    // A where clause goes on for as long as a comma follows its requirement, over lines.
    {"protocol P {\n  associatedtype A: Publisher\n    where A.Output == [Item], A.Failure == "
     "Never\n  associatedtype B: Publisher where\n    B.Output == String?,\n    B.Failure == "
     "Never\n  func f()\n}",
     "ProtocolDecl(MemberBlock(OtherDecl:associatedtype A: Publisher\n    where A.Output == "
     "[Item], A.Failure == Never OtherDecl:associatedtype B: Publisher where\n    B.Output == "
     "String?,\n    B.Failure == Never FunctionDecl:func f()))"},
    {"extension S where T == Int,\n  U: P {}",
     "ExtensionDecl(Other:where T == Int,\n  U: P MemberBlock:{})"},
    {"struct V<let N: Int> where N == 2 {}",
     "StructDecl(Other:<let N: Int> Other:where N == 2 MemberBlock:{})"},
    // A custom attribute's name is a type, generic arguments included.
    {"@Validation<String, String> var name: String?",
     "VariableDecl(Attribute:@Validation<String, String> PatternBinding(IdentifierPattern:name "
     "TypeAnnotation(Other:String?)))"},
    {"@Validation<String, String>(rule: .nonEmpty) var name: String?",
     "VariableDecl(Attribute:@Validation<String, String>(rule: .nonEmpty) PatternBinding("
     "IdentifierPattern:name TypeAnnotation(Other:String?)))"},
    // Typed throws on an accessor.
    {"var v: Data? { get throws(DecodingFailure) { try f() } }",
     "VariableDecl(PatternBinding(IdentifierPattern:v TypeAnnotation(Other:Data?) AccessorBlock("
     "Other(CodeBlockItemList(TryExpr(CallExpr(DeclRef:f ArgumentList:())))))))"},
    // An operator alone as an argument is a reference to it: the unbounded range.
    {"let s = String(characters[...])",
     "VariableDecl(PatternBinding(IdentifierPattern:s Initializer(CallExpr(DeclRef:String "
     "ArgumentList(Argument(SubscriptCall(DeclRef:characters ArgumentList(Argument(DeclRef:..."
     ")))))))))"},
    // A collection type with a function type inside, called.
    {"var r = [AnyHashable: () async throws -> Any]()",
     "VariableDecl(PatternBinding(IdentifierPattern:r Initializer(CallExpr(TypeExpr:[AnyHashable: "
     "() async throws -> Any] ArgumentList:()))))"},
    // `@escaping` takes no arguments: the parentheses right after it are the function type's.
    {"func f(c: @escaping(Result<String, Error>) -> Void, d: @escaping(() -> Void)) {}",
     "FunctionDecl(Parameter:c: @escaping(Result<String, Error>) -> Void Parameter:d: "
     "@escaping(() -> Void) CodeBlock:{})"},
    // A custom attribute's parentheses are its arguments unless a function type goes on after.
    {"let f: @MainActor(Int) -> Void = g",
     "VariableDecl(PatternBinding(IdentifierPattern:f TypeAnnotation(Other:@MainActor(Int) -> "
     "Void) Initializer(DeclRef:g)))"},
    {"let g: @convention(c) (Int) -> Int = h",
     "VariableDecl(PatternBinding(IdentifierPattern:g TypeAnnotation(Other:@convention(c) (Int) "
     "-> Int) Initializer(DeclRef:h)))"},
    // A key path to a projected value (`$name`), in a generic attribute's arguments and as an
    // operand, first or further down the path.
    {"@IntentParameterDependency<Config>(\\.$account)\nvar config",
     "VariableDecl(Attribute:@IntentParameterDependency<Config>(\\.$account) PatternBinding("
     "IdentifierPattern:config))"},
    {"@IntentParameterDependency<Config>(\n  \\.$account,\n  \\.$kind\n)\nvar config",
     "VariableDecl(Attribute:@IntentParameterDependency<Config>(\n  \\.$account,\n  \\.$kind\n) "
     "PatternBinding(IdentifierPattern:config))"},
    {"let k = items.map(\\.$foo.bar)",
     "VariableDecl(PatternBinding(IdentifierPattern:k Initializer(CallExpr(MemberAccess("
     "DeclRef:items DeclRef:map) ArgumentList(Argument(KeyPathExpr:\\.$foo.bar))))))"},
    {"let k = [\\Config.$x, \\.$y?.z]",
     "VariableDecl(PatternBinding(IdentifierPattern:k Initializer(ArrayExpr(LabeledElement("
     "KeyPathExpr:\\Config.$x) LabeledElement(KeyPathExpr:\\.$y?.z)))))"},
};

// Same checks as the vocabulary test: zero damage first, then the exact printed tree.
TEST(NativeParserTest, ParsesTheShapesOfRealAppsWithoutDamage) {
  for (const ShapeCase& c : kRealAppShapes) {
    auto tree = parseNative(c.source);
    EXPECT_EQ(tree->damageCount(), 0) << "source: " << c.source;
    EXPECT_EQ(printNative(c.source), c.expected) << "source: " << c.source;
  }
}

// Parses one class that has an attribute, modifiers, an inherited type, an optional stored
// property and a call with two trailing closures, then reaches each part through accessors instead
// of the printer.
TEST(NativeParserTest, AccessorsReadTheNativeTree) {
  auto tree = parseNative(
      "@MainActor final class Home: UIViewController {\n"
      "  private(set) var title: String? = nil\n"
      "  func load() { Button(\"Save\", role: .x) { go() } label: { Image(\"y\") } }\n"
      "}\n");
  // The accessor checks below assume a clean parse, so damage here would make their failures hard
  // to read.
  EXPECT_EQ(tree->damageCount(), 0);
  // The root's first child is the class itself, which means the leading `@MainActor` attribute
  // belongs to the declaration and is not a separate node.
  SyntaxNode cls = tree->root().firstChild();
  ASSERT_TRUE(cls.is(NodeKind::ClassDecl));
  EXPECT_EQ(cls.name(), "Home");
  // `hasModifier` finds `final` even though the attribute comes before it in the source.
  EXPECT_TRUE(cls.hasModifier("final"));
  EXPECT_EQ(cls.inheritedTypes().at(0).trimmedText(), "UIViewController");
  SyntaxNode var = cls.memberBlock().firstChild();
  // The source writes `private(set)`, and the lookup by the bare word `private` still matches, so
  // the modifier's argument is not part of its name.
  EXPECT_TRUE(var.hasModifier("private"));
  // `bindings().at(0)` is the only binding; its pattern names the variable, and its annotation and
  // initializer are read separately below.
  EXPECT_EQ(var.bindings().at(0).pattern().name(), "title");
  EXPECT_EQ(var.bindings().at(0).typeAnnotation().typeText(), "String?");
  EXPECT_TRUE(var.bindings().at(0).initializerValue().is(NodeKind::NilLiteral));
  // Starts as an empty node, which tests false; the `ASSERT_TRUE` below catches the case where no
  // matching call was found.
  SyntaxNode call;
  // Walks every descendant and keeps the last `CallExpr` whose callee's base name is `Button`, so
  // calls nested inside its closures, such as `go()` and `Image("y")`, are never chosen.
  for (SyntaxNode n : tree->root().descendants()) {
    if (n.is(NodeKind::CallExpr) && n.calledExpression().baseName() == "Button") call = n;
  }
  ASSERT_TRUE(call);
  // Index 1 is `role` because the unlabeled `"Save"` is argument 0.
  EXPECT_EQ(call.arguments().at(1).label(), "role");
  // The first braced closure after the argument list is the trailing closure; its trimmed text
  // leaves out the surrounding spaces.
  EXPECT_EQ(call.trailingClosure().trimmedText(), "{ go() }");
  // Further trailing closures are kept apart from the first and carry their labels, here `label`.
  EXPECT_EQ(call.additionalTrailingClosures().at(0).label(), "label");
  // Goes from the first argument to its expression, a string literal whose `contentText` is `Save`
  // without the quotes.
  SyntaxNode literal = call.firstArgument().expression();
  EXPECT_EQ(literal.contentText(), "Save");
}

// Compares the raw node records of both parsers index by index, so kinds, spans, trivia bounds,
// parents and subtree ends must all match, and so must the node order.
TEST(NativeParserTest, TriviaAndSpansMatchTheLoweredTree) {
  // The sources cover leading, trailing and own-line comments, semicolons, `#if` lines, CRLF and
  // lone CR line breaks, and multi-byte UTF-8 text.
  const char* sources[] = {
      "// header\nlet a = 1 // trailing\n\n  /* own line */ foo(x) /* after */\n",
      "HStack { Text(\"a\"); /* c */ Image(\"b\") }\nlet a = 1;  let b = 2;\nh { a; b; }\n",
      "let a = 1\n#if DEBUG\nlet b = 2\n#endif\n",
      "a\r\nb\rc\n  é = \"ü\"\n",
  };
  for (const char* source : sources) {
    auto lowered = parseWithOracle(source);
    auto native = parseNative(source);
    // Stops here on a size mismatch so that the loop below only indexes nodes that exist in both
    // trees.
    ASSERT_EQ(native->nodeCount(), lowered->nodeCount()) << source;
    for (uint32_t i = 0; i < native->nodeCount(); ++i) {
      NodeData a = native->node(i);
      NodeData b = lowered->node(i);
      // `std::tie` compares all seven fields at once; on a mismatch the message gives the source,
      // the index and the native node's kind.
      EXPECT_EQ(std::tie(a.kind, a.fullStart, a.start, a.end, a.fullEnd, a.parent, a.subtreeEnd),
                std::tie(b.kind, b.fullStart, b.start, b.end, b.fullEnd, b.parent, b.subtreeEnd))
          << source << " node " << i << " " << toText(a.kind);
    }
  }
}

// The layout every consumer relies on: pre-order, consistent parents and subtree ranges,
// nested spans, kind-specific spans inside the text, and the root covering the file.
void expectWellFormed(const SyntaxTree& tree) {
  // Node 0 is the root. It must cover the whole source from offset 0 and own every node, so its
  // subtree end equals the node count.
  ASSERT_GE(tree.nodeCount(), 1u);
  EXPECT_EQ(tree.fullStartOf(0), 0u);
  EXPECT_EQ(tree.fullEndOf(0), tree.source().size());
  EXPECT_EQ(tree.subtreeEndOf(0), tree.nodeCount());
  // Checks each non-root node against its parent and its next sibling, which is enough to give
  // pre-order with nested, non-overlapping spans.
  for (uint32_t i = 1; i < tree.nodeCount(); ++i) {
    uint32_t parent = tree.parentOf(i);
    // A parent always comes before its child in pre-order; a later index would point forward, or
    // the node would be its own parent.
    ASSERT_LT(parent, i);
    // A node's subtree ends within its parent's, and it always includes the node itself, so
    // `subtreeEnd` is at least `i + 1`.
    ASSERT_LE(tree.subtreeEndOf(i), tree.subtreeEndOf(parent));
    ASSERT_GT(tree.subtreeEndOf(i), i);
    // Spans nest inside the node: full start ≤ start ≤ end ≤ full end, where the outer pair
    // includes the trivia.
    EXPECT_LE(tree.fullStartOf(i), tree.startOf(i));
    EXPECT_LE(tree.startOf(i), tree.endOf(i));
    EXPECT_LE(tree.endOf(i), tree.fullEndOf(i));
    // The aux start is widened to 64 bits so that start plus length cannot wrap around and pass
    // the check by accident.
    EXPECT_LE(uint64_t{tree.auxStartOf(i)} + tree.auxLengthOf(i), tree.source().size());
    EXPECT_LE(tree.fullStartOf(parent), tree.fullStartOf(i));
    EXPECT_GE(tree.fullEndOf(parent), tree.fullEndOf(i));
    // Node `i + 1` is the next sibling only when it is still inside the parent's subtree and has
    // the same parent; when `i` has children, `i + 1` is its first child and the check is skipped.
    if (i + 1 < tree.subtreeEndOf(parent) && tree.parentOf(i + 1) == parent) {
      EXPECT_LE(tree.fullEndOf(i), tree.fullStartOf(i + 1)) << "siblings overlap at " << i;
    }
  }
}

// The inputs are unmatched closers, stray `=`, unterminated strings and interpolations, a bare
// `#if`, invalid bytes and lone `@` and `#`, plus every `.swift` fixture; each must still give a
// well-formed tree.
TEST(NativeParserTest, TreesAreWellFormedOnFixturesAndBrokenInput) {
  std::vector<std::string> sources = {
      "",
      "}",
      ")))",
      "let = = =",
      "func (",
      "class { var }",
      "\"\\(",
      "#if\n",
      "a.b.c.",
      "f(a:, b c d) { [",
      "@",
      "case let",
      "switch { default }",
      "x ? y",
      "\x01\xff\xfe",
      "##!",
      "@a({)#",
  };
  // Walks the fixtures directory recursively and keeps only `.swift` files, so each fixture is
  // checked as well as the hand-written inputs.
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(kestrivane::testing::fixturesDirectory())) {
    if (entry.path().extension() != ".swift") continue;
    sources.push_back(kestrivane::testing::readFile(entry.path()));
  }
  for (const std::string& source : sources) {
    // Traces only the first 60 characters, so whole fixture files do not flood the failure output.
    SCOPED_TRACE(source.substr(0, 60));
    expectWellFormed(*parseNative(source));
  }
}

// Forty clean declarations give no damage. Forty broken ones, each an unclosed call followed by a
// stray `}`, give 21 rather than a count that grows with every line, and the tree reports severe
// syntax issues.
TEST(NativeParserTest, DamageIsCountedAndCapped) {
  std::string clean;
  std::string broken;
  for (int i = 0; i < 40; ++i) {
    clean += "let v" + std::to_string(i) + " = f(" + std::to_string(i) + ")\n";
    broken += "let v" + std::to_string(i) + " = f(\n}\n";
  }
  EXPECT_EQ(parseNative(clean)->damageCount(), 0);
  auto tree = parseNative(broken);
  EXPECT_EQ(tree->damageCount(), 21);
  EXPECT_TRUE(tree->hasSevereSyntaxIssues());
  // The missing `)` is noticed where the next line starts: `let a = f(\n` is 11 bytes, so the
  // first damage is at offset 11.
  auto once = parseNative("let a = f(\nlet b = 2\n");
  EXPECT_GT(once->damageCount(), 0);
  EXPECT_EQ(once->firstDamageOffset(), std::string("let a = f(\n").size());
}

// Consecutive skipped tokens form one unexpected region, and each region counts once.
TEST(NativeParserTest, ARunOfSkippedTokensIsOneRegionCountedOnce) {
  // One case per source: the expected unexpected regions and the expected damage count.
  struct Case {
    const char* source;
    // Regions are listed in pre-order of their nodes, each as trimmed text.
    const char* regions;  // the unexpected regions' text, separated by `|`
    // Can exceed the number of regions, because a missing token counts on its own.
    int damage;
  };
  const Case cases[] = {
      {")))", ")))", 1},
      {"} } }", "} } }", 1},
      {"let a = 1\n)) ]\nlet b = 2", ")) ]", 1},
      {")\nlet a = 1\n)", ")|)", 2},
      {"switch x { f(); g() case .a: break }", "f(); g()", 1},
      {"var v: Int { get {} x y }", "x y", 1},
      {"func f() { ) }\n)", ")|)", 2},
      // A missing token counts on its own; a region after it counts once more.
      {"let a = f(\n}}\n", "}}", 2},
  };
  // Each tree must also be well-formed; then the `UnexpectedText` nodes are collected in order.
  for (const Case& c : cases) {
    auto tree = parseNative(c.source);
    expectWellFormed(*tree);
    std::string regions;
    for (SyntaxNode n : tree->root().descendants()) {
      if (!n.is(NodeKind::UnexpectedText)) continue;
      if (!regions.empty()) regions += "|";
      regions += n.trimmedText();
    }
    // For `)\nlet a = 1\n)` the valid declaration splits the two closers into separate regions,
    // giving `)|)` and a count of 2, while `)))` is one run and counts once.
    EXPECT_EQ(regions, c.regions) << "source: " << c.source;
    EXPECT_EQ(tree->damageCount(), c.damage) << "source: " << c.source;
  }
}

// Four inputs nested 100000 levels deep (parentheses, brackets, braces and chained `try`) must
// parse quickly, stay well-formed, and turn the excess depth into a single unexpected region.
TEST(NativeParserTest, DeepNestingTakesLinearTimeAndBecomesOneRegion) {
  using Clock = std::chrono::steady_clock;
  // Wall-clock seconds elapsed since `from`, measured on the steady clock so that system clock
  // changes cannot distort it.
  auto seconds = [](auto from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
  };
  // 100000 is far beyond `kMaxNestingDepth`, so every input reaches the depth limit.
  const size_t depth = 100000;
  std::vector<std::string> sources = {
      "x = " + std::string(depth, '(') + "1" + std::string(depth, ')') + "\n",
      "x = " + std::string(depth, '[') + std::string(depth, ']') + "\n",
      "f" + std::string(depth, '{') + std::string(depth, '}') + "\n",
      "x = " +
          [&] {
            // Builds `try try try ...` 100000 times over, which nests prefix expressions instead
            // of brackets.
            std::string tries;
            for (size_t i = 0; i < depth; ++i) tries += "try ";
            return tries;
          }() +
          "f()\n",
  };
  for (const std::string& source : sources) {
    auto start = Clock::now();
    auto tree = parseNative(source);
    // A loose bound of 5 seconds; work that grows with the square of the depth would take far
    // longer on 100000 levels.
    EXPECT_LT(seconds(start), 5.0);
    expectWellFormed(*tree);
    size_t regions = 0;
    // A boolean converts to 0 or 1, so this counts the `UnexpectedText` nodes in the tree.
    for (SyntaxNode n : tree->root().descendants()) regions += n.is(NodeKind::UnexpectedText);
    // All the text past the depth limit must fall into exactly one region, not one region per
    // level.
    EXPECT_EQ(regions, 1u) << source.substr(0, 8);
    // The node count stays below eight times `kMaxNestingDepth`, so the 100000 levels do not each
    // produce nodes.
    EXPECT_LT(tree->nodeCount(), size_t{kMaxNestingDepth} * 8);
  }
}

}  // namespace
}  // namespace kestrivane::syntax
