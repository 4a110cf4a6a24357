/*
 * Parses Swift sources with SyntaxTree::parse and checks the result in several ways: printed
 * shapes of top-level nodes, the typed accessors rules read, which node owns trivia and
 * semicolons, line and byte-column positions, conditional-compilation lines, damage counting, and
 * SyntaxVisitor order. Shape tests are table-driven; the trailing-closure test puts each call into
 * each position template by replacing `$` in both the source and the expected print. The other
 * tests find nodes with firstOfKind or descendants() and compare them with offsets counted from
 * the source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SyntaxPrinter.h"
#include "syntax/SyntaxTree.h"

namespace kestrivane::syntax {
namespace {

using testing::printSource;
using testing::printTree;

// One table row: source text and its expected printTopLevel output; in the position and call
// tables either string may hold one `$`.
struct ShapeCase {
  const char* source;
  const char* expected;
};

// Each snippet's top-level nodes in the compact printed form.
const ShapeCase kShapes[] = {
    {R"(Text("x").font(.system(size: 14)))",
     "CallExpr(MemberAccess(CallExpr(DeclRef:Text ArgumentList(Argument(StringLiteral("
     "StringSegment:x)))) DeclRef:font) ArgumentList(Argument(CallExpr(MemberAccess("
     "DeclRef:system) ArgumentList(Argument[size](IntegerLiteral:14))))))"},
    {"a.b = c + d",
     "SequenceExpr(ExprList(MemberAccess(DeclRef:a DeclRef:b) AssignmentOperator:= DeclRef:c "
     "BinaryOperator:+ DeclRef:d))"},
    {R"(self.title = "S")",
     "SequenceExpr(ExprList(MemberAccess(DeclRef:self DeclRef:title) AssignmentOperator:= "
     "StringLiteral(StringSegment:S)))"},
    {R"(Button(action: save) { Image(systemName: "x") } label: { Text("y") })",
     "CallExpr(DeclRef:Button ArgumentList(Argument[action](DeclRef:save)) "
     "ClosureExpr(CodeBlockItemList(CallExpr(DeclRef:Image ArgumentList(Argument[systemName]("
     "StringLiteral(StringSegment:x)))))) AdditionalTrailingClosures(AdditionalTrailingClosure["
     "label](ClosureExpr(CodeBlockItemList(CallExpr(DeclRef:Text ArgumentList(Argument("
     "StringLiteral(StringSegment:y)))))))))"},
    {"Button { act() }",
     "CallExpr(DeclRef:Button ClosureExpr(CodeBlockItemList(CallExpr(DeclRef:act "
     "ArgumentList:()))))"},
    {"foo(x)(y)",
     "CallExpr(CallExpr(DeclRef:foo ArgumentList(Argument(DeclRef:x))) "
     "ArgumentList(Argument(DeclRef:y)))"},
    {"let x: Int = -10, y = 2.5",
     "VariableDecl(PatternBinding(IdentifierPattern:x TypeAnnotation(Other:Int) "
     "Initializer(PrefixOperatorExpr(IntegerLiteral:10))) PatternBinding(IdentifierPattern:y "
     "Initializer(FloatLiteral:2.5)))"},
    {"@IBOutlet weak var b: UIButton!",
     "VariableDecl(Attribute:@IBOutlet DeclModifier:weak PatternBinding(IdentifierPattern:b "
     "TypeAnnotation(Other:UIButton!)))"},
    {"let (a, _) = p",
     "VariableDecl(PatternBinding(TuplePattern(IdentifierPattern:a WildcardPattern:_) "
     "Initializer(DeclRef:p)))"},
    {"var v: Int { get { 1 } }",
     "VariableDecl(PatternBinding(IdentifierPattern:v TypeAnnotation(Other:Int) "
     "AccessorBlock(Other(CodeBlockItemList(IntegerLiteral:1)))))"},
    {"class A: UIViewController, Foo { override func viewDidLoad() { super.viewDidLoad() } }",
     "ClassDecl(InheritanceClause(InheritedType:UIViewController InheritedType:Foo) "
     "MemberBlock(FunctionDecl(DeclModifier:override CodeBlock(CodeBlockItemList(CallExpr("
     "MemberAccess(OtherExpr:super DeclRef:viewDidLoad) ArgumentList:()))))))"},
    {R"(struct V: View { var body: some View { Text("a") } })",
     "StructDecl(InheritanceClause(InheritedType:View) MemberBlock(VariableDecl(PatternBinding("
     "IdentifierPattern:body TypeAnnotation(Other:some View) AccessorBlock(CodeBlockItemList("
     "CallExpr(DeclRef:Text ArgumentList(Argument(StringLiteral(StringSegment:a))))))))))"},
    {"enum E: String { case a }",
     "EnumDecl(InheritanceClause(InheritedType:String) MemberBlock(OtherDecl:case a))"},
    {"extension Foo: Bar {}", "ExtensionDecl(InheritanceClause(InheritedType:Bar) MemberBlock:{})"},
    {"protocol P: AnyObject { func f() }",
     "ProtocolDecl(InheritanceClause(InheritedType:AnyObject) MemberBlock(FunctionDecl:func f()))"},
    {"init(a: Int) { self.a = a }",
     "InitializerDecl(Parameter:a: Int CodeBlock(CodeBlockItemList(SequenceExpr(ExprList("
     "MemberAccess(DeclRef:self DeclRef:a) AssignmentOperator:= DeclRef:a)))))"},
    {"x = true ? nil : 1.5",
     "SequenceExpr(ExprList(DeclRef:x AssignmentOperator:= BooleanLiteral:true "
     "TernaryOperator(NilLiteral:nil) FloatLiteral:1.5))"},
    {"x = -a + b",
     "SequenceExpr(ExprList(DeclRef:x AssignmentOperator:= PrefixOperatorExpr(DeclRef:a) "
     "BinaryOperator:+ DeclRef:b))"},
    {"-a * b - c",
     "SequenceExpr(ExprList(PrefixOperatorExpr(DeclRef:a) BinaryOperator:* DeclRef:b "
     "BinaryOperator:- DeclRef:c))"},
    {"x += 1 + 2 * 3",
     "SequenceExpr(ExprList(DeclRef:x BinaryOperator:+= IntegerLiteral:1 BinaryOperator:+ "
     "IntegerLiteral:2 BinaryOperator:* IntegerLiteral:3))"},
    {"z = Self.shared",
     "SequenceExpr(ExprList(DeclRef:z AssignmentOperator:= MemberAccess(DeclRef:Self "
     "DeclRef:shared)))"},
    {"b!.c?.d = e[0]",
     "SequenceExpr(ExprList(MemberAccess(OptionalChaining(MemberAccess(ForceUnwrap(DeclRef:b) "
     "DeclRef:c)) DeclRef:d) AssignmentOperator:= SubscriptCall(DeclRef:e "
     "ArgumentList(Argument(IntegerLiteral:0)))))"},
    {"t = (1, b: 2)",
     "SequenceExpr(ExprList(DeclRef:t AssignmentOperator:= TupleExpr(LabeledElement("
     "IntegerLiteral:1) LabeledElement[b](IntegerLiteral:2))))"},
    {"a = [1, 2]",
     "SequenceExpr(ExprList(DeclRef:a AssignmentOperator:= ArrayExpr(LabeledElement("
     "IntegerLiteral:1) LabeledElement(IntegerLiteral:2))))"},
    {"d = [a: 1]",
     "SequenceExpr(ExprList(DeclRef:d AssignmentOperator:= DictionaryExpr(DeclRef:a "
     "IntegerLiteral:1)))"},
    {R"(k = \Person.name)",
     R"(SequenceExpr(ExprList(DeclRef:k AssignmentOperator:= KeyPathExpr:\Person.name)))"},
    {"z = try await f()",
     "SequenceExpr(ExprList(DeclRef:z AssignmentOperator:= TryExpr(AwaitExpr(CallExpr(DeclRef:f "
     "ArgumentList:())))))"},
    {"t = cond ? a + 1 : b as? Int",
     "SequenceExpr(ExprList(DeclRef:t AssignmentOperator:= DeclRef:cond TernaryOperator("
     "SequenceExpr(ExprList(DeclRef:a BinaryOperator:+ IntegerLiteral:1))) DeclRef:b "
     "CastOperator:as? TypeExpr:Int))"},
    {"if a is B {}", "Statement(SequenceExpr(ExprList(DeclRef:a CastOperator:is TypeExpr:B)))"},
    {R"(s = "a\(b)c")",
     "SequenceExpr(ExprList(DeclRef:s AssignmentOperator:= StringLiteral(StringSegment:a "
     "Interpolation(DeclRef:b) StringSegment:c)))"},
    {"foo { [weak self] x in x }",
     "CallExpr(DeclRef:foo ClosureExpr(ClosureSignature(Other:[weak self] Parameter:x) "
     "CodeBlockItemList(DeclRef:x)))"},
    {"v = if c { 1 } else { 2 }",
     "SequenceExpr(ExprList(DeclRef:v AssignmentOperator:= IfExpr(DeclRef:c "
     "CodeBlockItemList(IntegerLiteral:1) CodeBlockItemList(IntegerLiteral:2))))"},
    {"let sel = #selector(foo(_:))",
     "VariableDecl(PatternBinding(IdentifierPattern:sel Initializer(MacroExpansion(CallExpr("
     "DeclRef:foo ArgumentList(Argument[_]:_:))))))"},
    {"#Preview { V() }",
     "MacroExpansion(ClosureExpr(CodeBlockItemList(CallExpr(DeclRef:V ArgumentList:()))))"},
    {"func f(_ x: Int) -> Int { return x }",
     "FunctionDecl(Parameter:_ x: Int Other:Int CodeBlock(CodeBlockItemList(Statement("
     "DeclRef:x))))"},
};

TEST(SyntaxTreeShapes, LowersEachConstruct) {
  for (const ShapeCase& c : kShapes) {
    // Streaming the source into the failure message names the failing snippet, since all cases
    // share one test.
    EXPECT_EQ(printSource(c.source), c.expected) << "source: " << c.source;
  }
}

// A call with arguments and trailing closures is one call expression wherever it is written.
// `$` stands for the call in the source and for its printed form in the expected shape.
const ShapeCase kTrailingClosurePositions[] = {
    {"$", "$"},  // expression statement at top level
    {"let v = $", "VariableDecl(PatternBinding(IdentifierPattern:v Initializer($)))"},
    {"var v = $", "VariableDecl(PatternBinding(IdentifierPattern:v Initializer($)))"},
    {"v = $", "SequenceExpr(ExprList(DeclRef:v AssignmentOperator:= $))"},
    {"func f() { $ }", "FunctionDecl(CodeBlock(CodeBlockItemList($)))"},
    {"func f() { let v = $ }",
     "FunctionDecl(CodeBlock(CodeBlockItemList(VariableDecl(PatternBinding(IdentifierPattern:v "
     "Initializer($))))))"},
    {"func f() { return $ }", "FunctionDecl(CodeBlock(CodeBlockItemList(Statement($))))"},
    {"g(p: $)", "CallExpr(DeclRef:g ArgumentList(Argument[p]($)))"},
    {"g { $ }", "CallExpr(DeclRef:g ClosureExpr(CodeBlockItemList($)))"},
    {"g { let v = $ }",
     "CallExpr(DeclRef:g ClosureExpr(CodeBlockItemList(VariableDecl(PatternBinding("
     "IdentifierPattern:v Initializer($))))))"},
    {"struct S { let v = $ }",
     "StructDecl(MemberBlock(VariableDecl(PatternBinding(IdentifierPattern:v Initializer($)))))"},
    {"var body: some View { let v = $\n return v }",
     "VariableDecl(PatternBinding(IdentifierPattern:body TypeAnnotation(Other:some View) "
     "AccessorBlock(CodeBlockItemList(VariableDecl(PatternBinding(IdentifierPattern:v "
     "Initializer($))) Statement(DeclRef:v)))))"},
    {"let v = try $", "VariableDecl(PatternBinding(IdentifierPattern:v Initializer(TryExpr($))))"},
    {"let v = try await $",
     "VariableDecl(PatternBinding(IdentifierPattern:v Initializer(TryExpr(AwaitExpr($)))))"},
    {"let v = $.padding()",
     "VariableDecl(PatternBinding(IdentifierPattern:v Initializer(CallExpr(MemberAccess($ "
     "DeclRef:padding) ArgumentList:()))))"},
};

// Call forms that carry a trailing closure: labelled argument with a closure, an extra labelled
// closure, a member callee with empty parentheses, and an optional-chained callee.
const ShapeCase kCallsWithTrailingClosures[] = {
    {"B(a: x) { y }",
     "CallExpr(DeclRef:B ArgumentList(Argument[a](DeclRef:x)) "
     "ClosureExpr(CodeBlockItemList(DeclRef:y)))"},
    {"B(a: x) { y } l: { z }",
     "CallExpr(DeclRef:B ArgumentList(Argument[a](DeclRef:x)) ClosureExpr(CodeBlockItemList("
     "DeclRef:y)) AdditionalTrailingClosures(AdditionalTrailingClosure[l](ClosureExpr("
     "CodeBlockItemList(DeclRef:z)))))"},
    {"o.m() { y }",
     "CallExpr(MemberAccess(DeclRef:o DeclRef:m) ArgumentList:() "
     "ClosureExpr(CodeBlockItemList(DeclRef:y)))"},
    {"f?(x) { y }",
     "CallExpr(OptionalChaining(DeclRef:f) ArgumentList(Argument(DeclRef:x)) "
     "ClosureExpr(CodeBlockItemList(DeclRef:y)))"},
};

TEST(SyntaxTreeShapes, TrailingClosuresBelongToTheCallInEveryPosition) {
  // Replaces only the first `$`; every template in both tables holds exactly one.
  auto fill = [](std::string text, const std::string& call) {
    text.replace(text.find('$'), 1, call);
    return text;
  };
  // 15 positions times 4 calls give 60 composed sources, each checked on its own.
  for (const ShapeCase& position : kTrailingClosurePositions) {
    for (const ShapeCase& call : kCallsWithTrailingClosures) {
      std::string source = fill(position.source, call.source);
      EXPECT_EQ(printSource(source), fill(position.expected, call.expected))
          << "source: " << source;
    }
  }
}

// Shorthand used by the accessor tests below.
std::unique_ptr<SyntaxTree> parse(const std::string& source) {
  return SyntaxTree::parse(source);
}

// Pre-order search; the default SyntaxNode it returns when nothing matches reads as false.
SyntaxNode firstOfKind(const SyntaxTree& tree, NodeKind kind) {
  for (SyntaxNode n : tree.root().descendants()) {
    if (n.kind() == kind) return n;
  }
  return {};
}

TEST(SyntaxTreeAccessors, CallExpressionParts) {
  // One unlabelled string argument, one labelled implicit-member argument, a trailing closure and
  // one labelled extra closure.
  auto tree = parse(R"(Button("Save", role: .x) { go() } label: { Image("y") })");
  SyntaxNode call = tree->root().firstChild();
  ASSERT_TRUE(call.is(NodeKind::CallExpr));
  EXPECT_EQ(call.calledExpression().baseName(), "Button");
  std::vector<SyntaxNode> args = call.arguments();
  ASSERT_EQ(args.size(), 2u);
  EXPECT_FALSE(args[0].hasLabel());
  EXPECT_EQ(args[0].expression().contentText(), "Save");
  EXPECT_EQ(args[1].label(), "role");
  EXPECT_EQ(args[1].expression().memberName(), "x");
  // `.x` is written with no base, so base() is empty while memberName() still reads `x`.
  EXPECT_FALSE(args[1].expression().base());
  EXPECT_EQ(call.firstArgument(), args[0]);
  EXPECT_EQ(call.trailingClosure().trimmedText(), "{ go() }");
  ASSERT_EQ(call.additionalTrailingClosures().size(), 1u);
  EXPECT_EQ(call.additionalTrailingClosures()[0].label(), "label");
  EXPECT_TRUE(call.additionalTrailingClosures()[0].expression().is(NodeKind::ClosureExpr));
  // The closure body `go()` is one statement.
  EXPECT_EQ(call.trailingClosure().statements().size(), 1u);
}

TEST(SyntaxTreeAccessors, ExpressionChildrenAreTheRuleVocabulary) {
  auto tree = parse(R"(Text("a").bold())");
  SyntaxNode call = tree->root().firstChild();
  std::vector<NodeKind> expressionChildren;
  for (SyntaxNode c : call.children()) {
    if (c.isExpression()) expressionChildren.push_back(c.kind());
  }
  // The argument list is not an expression; the called member access is.
  EXPECT_EQ(expressionChildren, std::vector<NodeKind>{NodeKind::MemberAccess});
  SyntaxNode member = call.calledExpression();
  EXPECT_TRUE(member.base().is(NodeKind::CallExpr));
  EXPECT_TRUE(member.memberNameNode().isExpression());
  EXPECT_EQ(member.memberName(), "bold");
  // Found by kind, the argument list still reports itself as not an expression.
  EXPECT_FALSE(firstOfKind(*tree, NodeKind::ArgumentList).isExpression());
}

TEST(SyntaxTreeAccessors, DeclarationParts) {
  auto tree = parse(
      "@objc class Home: UIViewController, Sharing {\n"
      "  private(set) var title: String? = nil\n"
      "  override func viewDidLoad() {}\n"
      "}\n"
      "protocol P { func helper() }\n");
  SyntaxNode cls = tree->root().firstChild();
  ASSERT_TRUE(cls.is(NodeKind::ClassDecl));
  EXPECT_EQ(cls.name(), "Home");
  ASSERT_EQ(cls.inheritedTypes().size(), 2u);
  EXPECT_EQ(cls.inheritedTypes()[0].trimmedText(), "UIViewController");
  EXPECT_EQ(cls.inheritedTypes()[1].trimmedText(), "Sharing");
  EXPECT_EQ(cls.modifiers().size(), 1u);
  SyntaxNode var = firstOfKind(*tree, NodeKind::VariableDecl);
  EXPECT_FALSE(var.isLet());
  // `private(set)` is expected to satisfy hasModifier("private").
  EXPECT_TRUE(var.hasModifier("private"));
  SyntaxNode binding = var.bindings().at(0);
  EXPECT_EQ(binding.pattern().name(), "title");
  EXPECT_EQ(binding.typeAnnotation().typeText(), "String?");
  // `= nil` gives a NilLiteral initializer.
  EXPECT_TRUE(binding.initializerValue().is(NodeKind::NilLiteral));
  // A stored property with an initializer and no braces has no accessor block.
  EXPECT_FALSE(binding.accessorBlock());
  std::vector<SyntaxNode> functions;
  for (SyntaxNode n : tree->root().descendants()) {
    if (n.is(NodeKind::FunctionDecl)) functions.push_back(n);
  }
  ASSERT_EQ(functions.size(), 2u);
  // descendants() order puts the class method before the protocol requirement.
  EXPECT_EQ(functions[0].name(), "viewDidLoad");
  EXPECT_TRUE(functions[0].hasModifier("override"));
  EXPECT_TRUE(functions[0].body());
  EXPECT_EQ(functions[1].name(), "helper");
  // The protocol requirement has no braces, so body() is empty.
  EXPECT_FALSE(functions[1].body());
  EXPECT_TRUE(parse("let a = 1")->root().firstChild().isLet());
}

TEST(SyntaxTreeAccessors, StringLiteralContentAsWritten) {
  struct Case {
    const char* source;
    const char* content;
    bool multiline;
    bool raw;
  };
  // Content excludes the delimiters but keeps escapes and interpolations as written: `\n` stays a
  // backslash and `n`, the multiline body keeps the newline after `"""` and the indentation, and
  // the raw string keeps `#` in `\#(x)`.
  const Case cases[] = {
      {R"(s = "Save \(name) now\n")", R"(Save \(name) now\n)", false, false},
      {"s = \"\"\"\n  Hi\n  \"\"\"", "\n  Hi\n  ", true, false},
      {R"sw(s = #"a "quoted" \#(x)"#)sw", R"sw(a "quoted" \#(x))sw", false, true},
      {R"(s = "")", "", false, false},
  };
  for (const Case& c : cases) {
    auto tree = parse(c.source);
    SyntaxNode literal = firstOfKind(*tree, NodeKind::StringLiteral);
    ASSERT_TRUE(literal) << c.source;
    EXPECT_EQ(literal.contentText(), c.content) << c.source;
    EXPECT_EQ(literal.isMultilineString(), c.multiline) << c.source;
    EXPECT_EQ(literal.isRawString(), c.raw) << c.source;
  }
  auto tree = parse(R"(s = "Save \(name) now")");
  std::vector<std::string> segments;
  for (SyntaxNode s : firstOfKind(*tree, NodeKind::StringLiteral).segments()) {
    segments.push_back(std::string(toText(s.kind())) + ":" + std::string(s.trimmedText()));
  }
  // Spaces next to an interpolation stay inside the neighbouring segments.
  EXPECT_EQ(segments, (std::vector<std::string>{"StringSegment:Save ", R"(Interpolation:\(name))",
                                                "StringSegment: now"}));
}

TEST(SyntaxTreeAccessors, AliasedNamesReadAsTheNameTheyStandFor) {
  auto tree = parse(
      "let b: PrimaryButton! = PrimaryButton(type: .system)\n"
      "let c: PrimaryButtonStyle? = DS.DSButton(\"Save\")\n"
      "struct DSButton: View {}\n");
  // Every DeclRef (callee, member name, reference) and type annotation, as read.
  auto names = [&tree] {
    // Collected in pre-order, so a declaration's type annotation comes before its initializer's
    // callee.
    std::vector<std::string> read;
    for (SyntaxNode n : tree->root().descendants()) {
      if (n.is(NodeKind::DeclRef)) read.emplace_back(n.baseName());
      if (n.is(NodeKind::TypeAnnotation)) read.emplace_back(n.typeText());
    }
    return read;
  };
  // `DS.DSButton` gives two DeclRefs, `DS` and `DSButton`, since member names are DeclRefs too.
  const std::vector<std::string> asWritten{
      "PrimaryButton!", "PrimaryButton", "system", "PrimaryButtonStyle?", "DS", "DSButton"};
  ASSERT_EQ(names(), asWritten);

  // Only whole identifiers are mapped: `PrimaryButton!` keeps its `!` and becomes `UIButton!`,
  // while `PrimaryButtonStyle?` and `DS` stay unchanged.
  tree->aliasNames({{"DSButton", "Button"}, {"PrimaryButton", "UIButton"}});
  EXPECT_EQ(names(), (std::vector<std::string>{"UIButton!", "UIButton", "system",
                                               "PrimaryButtonStyle?", "DS", "Button"}));
  // Texts and declared names stay as written.
  SyntaxNode call = firstOfKind(*tree, NodeKind::CallExpr);
  // Text slices come from the source, so the alias does not show in trimmedText.
  EXPECT_EQ(call.calledExpression().trimmedText(), "PrimaryButton");
  EXPECT_EQ(firstOfKind(*tree, NodeKind::StructDecl).name(), "DSButton");

  // An empty map brings back the names as written.
  tree->aliasNames({});
  EXPECT_EQ(names(), asWritten);
}

TEST(SyntaxTreeTrivia, LeadingAndTrailingTriviaSplitAtLineBreaks) {
  std::string source =
      "// header\n"
      "let a = 1 // trailing\n"
      "\n"
      "  /* own line */ foo(x) /* after */\n";
  auto tree = parse(source);
  SyntaxNode decl = tree->root().child(0);
  SyntaxNode call = tree->root().child(1);
  ASSERT_TRUE(decl.is(NodeKind::VariableDecl));
  ASSERT_TRUE(call.is(NodeKind::CallExpr));
  // `// header` is leading trivia of the declaration, and `// trailing`, on the same line, trails
  // it.
  EXPECT_EQ(decl.text(), "// header\nlet a = 1 // trailing");
  EXPECT_EQ(decl.trimmedText(), "let a = 1");
  EXPECT_EQ(call.text(), "\n\n  /* own line */ foo(x) /* after */");
  EXPECT_EQ(call.trimmedText(), "foo(x)");
  EXPECT_EQ(call.fullStart(), decl.fullEnd());
  EXPECT_EQ(tree->root().text(), source);
  EXPECT_EQ(tree->position(call.start()), (SourcePosition{4, 18}));
  EXPECT_EQ(tree->position(call.end()), (SourcePosition{4, 24}));
}

TEST(SyntaxTreeTrivia, SemicolonBelongsToTheStatementBeforeIt) {
  std::string source =
      "HStack { Text(\"a\"); /* c */ Image(\"b\") }\n"
      "let a = 1;  let b = 2;\n"
      "h { a; b; }\n";
  auto tree = parse(source);
  // Semicolons in any of these places count as no damage.
  EXPECT_EQ(tree->damageCount(), 0);
  std::vector<SyntaxNode> calls;
  for (SyntaxNode n : tree->root().descendants()) {
    if (n.is(NodeKind::CallExpr)) calls.push_back(n);
  }
  ASSERT_EQ(calls.size(), 4u);
  // Pre-order: calls[0] is HStack, then Text, Image, and h.
  SyntaxNode text = calls[1];
  SyntaxNode image = calls[2];
  EXPECT_EQ(text.text(), "Text(\"a\")");
  // Text's full range stops just before the `;`, so the semicolon is not part of the call's text.
  EXPECT_EQ(text.fullEnd(), source.find(';'));
  // The blanks and the comment after `;` are its trailing trivia.
  EXPECT_EQ(image.text(), "Image(\"b\") ");
  EXPECT_EQ(image.fullStart(), source.find("Image"));
  EXPECT_EQ(tree->position(image.start()), (SourcePosition{1, 29}));

  EXPECT_EQ(tree->root().child(1).text(), "\nlet a = 1");
  EXPECT_EQ(tree->root().child(2).text(), "let b = 2");
  // The last statement's semicolon ends the list.
  SyntaxNode list = calls[3].trailingClosure().firstChild();
  ASSERT_TRUE(list.is(NodeKind::CodeBlockItemList));
  EXPECT_EQ(list.child(1).text(), "b");
  // The list's trimmed text runs through the final `;`.
  EXPECT_EQ(list.trimmedText(), "a; b;");

  // tree-sitter calls a `;` opening a line damage, but it still ends the statement before it.
  auto lineStart = parse("a\n  ; b");
  EXPECT_EQ(lineStart->root().firstChild().text(), "a");
  // The last top-level node is `b`, after the `;` that opens the line.
  EXPECT_EQ(lineStart->root().child(lineStart->root().childCount() - 1).text(), "b");
}

TEST(SyntaxTreeTrivia, NodeTextIsAlwaysASliceOfTheSource) {
  auto tree = parse("struct A {\n  var b = c.d(e) { f }\n}\n");
  std::string_view source = tree->source();
  for (SyntaxNode n : tree->root().descendants()) {
    EXPECT_LE(n.fullStart(), n.start());
    EXPECT_LE(n.start(), n.end());
    EXPECT_LE(n.end(), n.fullEnd());
    // Every node's text is a view into the stored source beginning at fullStart.
    EXPECT_EQ(n.text().data(), source.data() + n.fullStart());
    if (SyntaxNode p = n.parent()) {
      // A child's full range lies inside its parent's.
      EXPECT_LE(p.fullStart(), n.fullStart());
      EXPECT_GE(p.fullEnd(), n.fullEnd());
    }
  }
}

TEST(SyntaxTreePositions, LineBreaksAndUtf8Columns) {
  // CR LF, lone CR and LF each end a line; `é` and `ü` are two bytes each in UTF-8.
  auto tree = parse("a\r\nb\rc\n  é = \"ü\"\n");
  std::vector<std::pair<std::string, SourcePosition>> seen;
  for (SyntaxNode n : tree->root().descendants()) {
    if (n.is(NodeKind::DeclRef) || n.is(NodeKind::StringLiteral)) {
      seen.emplace_back(std::string(n.trimmedText()), tree->position(n.start()));
    }
  }
  std::vector<std::pair<std::string, SourcePosition>> expected = {
      {"a", {1, 1}}, {"b", {2, 1}}, {"c", {3, 1}}, {"é", {4, 3}}, {"\"ü\"", {4, 8}}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(tree->position(static_cast<uint32_t>(tree->source().size())), (SourcePosition{5, 1}));
  EXPECT_EQ(tree->position(2), (SourcePosition{1, 3}));  // the CR of CR LF ends line 1
}

TEST(SyntaxTreeDirectives, DirectiveLinesDoNotBreakTheCodeAroundThem) {
  std::string source =
      "struct V: View {\n"
      "  var body: some View {\n"
      "    Text(\"x\")\n"
      "#if os(iOS)\n"
      "      .padding()\n"
      "#elseif os(macOS)\n"
      "      .bold()\n"
      "#else\n"
      "      .italic()\n"
      "#endif\n"
      "      .font(.title)\n"
      "  }\n"
      "  let s = \"\"\"\n"
      "#if inside a string\n"
      "\"\"\"\n"
      "}\n";
  auto tree = parse(source);
  // All branches of the directive parse as one chain, with no damage.
  EXPECT_EQ(tree->damageCount(), 0);
  std::vector<std::string> members;
  for (SyntaxNode n : tree->root().descendants()) {
    if (n.is(NodeKind::MemberAccess)) members.push_back(std::string(n.memberName()));
  }
  // Pre-order lists the outermost member first: the chain reads as if every branch were present,
  // Text("x").padding().bold().italic().font(.title), with `title` from the argument last.
  EXPECT_EQ(members, (std::vector<std::string>{"font", "italic", "bold", "padding", "title"}));
  SyntaxNode font = firstOfKind(*tree, NodeKind::CallExpr);
  // The outermost call in the chain is the `.font` call.
  EXPECT_EQ(font.calledExpression().memberName(), "font");
  // The directive line is not leading trivia of the code after it.
  SyntaxNode padding;
  for (SyntaxNode n : tree->root().descendants()) {
    if (n.is(NodeKind::DeclRef) && n.baseName() == "padding") padding = n;
  }
  // padding's parent member access has the `Text` call as its base, so its text starts at `Text`
  // and not at a directive line.
  EXPECT_EQ(padding.parent().trimmedText().substr(0, 4), "Text");
  SyntaxNode multiline;
  for (SyntaxNode n : tree->root().descendants()) {
    if (n.is(NodeKind::StringLiteral) && n.isMultilineString()) multiline = n;
  }
  // `#if` inside a multiline string stays string content.
  EXPECT_EQ(multiline.contentText(), "\n#if inside a string\n");
}

TEST(SyntaxTreeDirectives, CodeAfterDirectiveStartsAfterTheDirectiveLine) {
  auto tree = parse("let a = 1\n#if DEBUG\nlet b = 2\n#endif\n");
  SyntaxNode second = tree->root().child(1);
  ASSERT_TRUE(second.is(NodeKind::VariableDecl));
  // The second declaration's text starts at the newline ending the `#if DEBUG` line, leaving the
  // directive out.
  EXPECT_EQ(second.text(), "\nlet b = 2");
}

// Records callee names only for calls whose callee is a plain DeclRef, so member calls like
// `.padding()` are not recorded.
class CallCollector : public SyntaxVisitor {
 public:
  std::vector<std::string> names;
  WalkAction visit(SyntaxNode node) override {
    // visitChildren keeps the walk going into nested calls such as `Image` inside the closure.
    if (node.is(NodeKind::CallExpr) && node.calledExpression().is(NodeKind::DeclRef)) {
      names.push_back(std::string(node.calledExpression().baseName()));
    }
    return WalkAction::visitChildren;
  }
};

TEST(SyntaxTreeDamage, CallsInsideDamagedRegionsAreStillVisited) {
  auto tree = parse("func f() {\n  let = ) Button(\"x\") { Image(\"y\") }\n}\n");
  // `let = )` is damaged, but the calls after it on the same line are still parsed.
  EXPECT_GT(tree->damageCount(), 0);
  EXPECT_FALSE(tree->hasSevereSyntaxIssues());
  EXPECT_TRUE(firstOfKind(*tree, NodeKind::UnexpectedText));
  CallCollector collector;
  collector.walk(tree->root());
  EXPECT_EQ(collector.names, (std::vector<std::string>{"Button", "Image"}));
}

TEST(SyntaxTreeDamage, CountStopsAtTwentyOneAndMarksSevere) {
  std::string clean;
  std::string broken;
  for (int i = 0; i < 40; ++i) {
    // The clean lines close each call; the broken ones leave `f(` open and add a stray `}` on the
    // next line.
    clean += "let v" + std::to_string(i) + " = f(" + std::to_string(i) + ")\n";
    broken += "let v" + std::to_string(i) + " = f(\n}\n";
  }
  EXPECT_EQ(parse(clean)->damageCount(), 0);
  auto tree = parse(broken);
  // With 40 broken declarations the count still reads 21, and that level counts as severe.
  EXPECT_EQ(tree->damageCount(), 21);
  EXPECT_TRUE(tree->hasSevereSyntaxIssues());
}

TEST(SyntaxTreeRobustness, DeepNestingAndArbitraryBytes) {
  const size_t depth = 100000;
  // 100000 nesting levels of parentheses or braces.
  std::string parens = "x = " + std::string(depth, '(') + "1" + std::string(depth, ')') + "\n";
  std::string closures = "f" + std::string(depth, '{') + std::string(depth, '}') + "\n";
  for (const std::string& source : {parens, closures}) {
    auto tree = parse(source);
    size_t visited = 0;
    struct Counter : SyntaxVisitor {
      size_t* count;
      WalkAction visit(SyntaxNode) override {
        ++*count;
        return WalkAction::visitChildren;
      }
    } counter;
    counter.count = &visited;
    counter.walk(tree->root());
    // The walk must reach every node even at this depth.
    EXPECT_EQ(visited, tree->nodeCount());
  }
  std::string bytes;
  // All 256 byte values, repeated.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  auto tree = parse(bytes + bytes);
  // The root text covers all 512 bytes.
  EXPECT_EQ(tree->root().text().size(), 512u);
  EXPECT_TRUE(parse("")->root());
  // An empty source still gives a valid root, and it is the only node.
  EXPECT_EQ(parse("")->nodeCount(), 1u);
}

TEST(SyntaxVisitorTest, SkipChildrenAndAfterVisitOrder) {
  auto tree = parse("a(b(c)) + d");
  struct Recorder : SyntaxVisitor {
    std::vector<std::string> events;
    WalkAction visit(SyntaxNode n) override {
      // Only calls and DeclRefs are recorded; other nodes are walked through silently.
      if (!n.is(NodeKind::CallExpr) && !n.is(NodeKind::DeclRef)) return WalkAction::visitChildren;
      events.push_back("+" + std::string(n.trimmedText()));
      return n.trimmedText() == "b(c)" ? WalkAction::skipChildren : WalkAction::visitChildren;
    }
    void visitPost(SyntaxNode n) override {
      if (n.is(NodeKind::CallExpr) || n.is(NodeKind::DeclRef)) {
        events.push_back("-" + std::string(n.trimmedText()));
      }
    }
  } recorder;
  recorder.walk(tree->root());
  // `+` is pushed on entry and `-` in visitPost; `b(c)` returns skipChildren, so `c` is never
  // visited, yet visitPost still runs for `b(c)`.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"+a(b(c))", "+a", "-a", "+b(c)", "-b(c)",
                                                       "-a(b(c))", "+d", "-d"}));
}

TEST(NodeKindTest, NamesMatchTheEnumerators) {
  // toText returns the enumerator's own spelling, which printTree shows as the kind name.
  EXPECT_EQ(toText(NodeKind::SourceFile), "SourceFile");
  EXPECT_EQ(toText(NodeKind::CallExpr), "CallExpr");
  EXPECT_EQ(toText(NodeKind::AdditionalTrailingClosure), "AdditionalTrailingClosure");
  EXPECT_EQ(toText(NodeKind::Other), "Other");
}

}  // namespace
}  // namespace kestrivane::syntax
