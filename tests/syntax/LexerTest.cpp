#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "syntax/Lexer.h"

namespace kestrivane::syntax {
namespace {

// The tokens of `source` as `Kind:text` separated by blanks, the end-of-file token left out.
std::string printTokens(std::string_view source) {
  std::string out;
  for (const Token& t : lex(source)) {
    if (t.kind == TokenKind::EndOfFile) break;
    if (!out.empty()) out += ' ';
    out += std::string(toText(t.kind)) + ":" + std::string(source.substr(t.start, t.end - t.start));
  }
  return out;
}

struct TokenCase {
  const char* source;
  const char* expected;
};

const TokenCase kTokens[] = {
    {R"~(Text("Hi"))~",
     R"~(Identifier:Text LParen:( StringBegin:" StringText:Hi StringEnd:" RParen:))~"},
    {R"~("a\(b)c")~",
     R"~(StringBegin:" StringText:a InterpolationBegin:\( Identifier:b RParen:) StringText:c )~"
     R"~(StringEnd:")~"},
    // Interpolations nest strings with their own interpolations and parentheses.
    {R"~("x\(f("y\(g(1))"))z")~",
     R"~(StringBegin:" StringText:x InterpolationBegin:\( Identifier:f LParen:( StringBegin:" )~"
     R"~(StringText:y InterpolationBegin:\( Identifier:g LParen:( Integer:1 RParen:) RParen:) )~"
     R"~(StringEnd:" RParen:) RParen:) StringText:z StringEnd:")~"},
    {"\"\"\"\n  a \"quoted\" \\(x)\n  \"\"\"",
     "StringBegin:\"\"\" StringText:\n  a \"quoted\"  InterpolationBegin:\\( Identifier:x "
     "RParen:) StringText:\n   StringEnd:\"\"\""},
    // Raw strings: quotes and plain backslashes are text; only `\#(` interpolates.
    {R"~(#"a "b" \(c) \#(d)"#)~",
     R"~(StringBegin:#" StringText:a "b" \(c)  InterpolationBegin:\#( Identifier:d RParen:) )~"
     R"~(StringEnd:"#)~"},
    {R"~(#""""#)~", R"~(StringBegin:#" StringText:"" StringEnd:"#)~"},
    {R"~("a\"b")~", R"~(StringBegin:" StringText:a\"b StringEnd:")~"},
    {"\"open\nx", "StringBegin:\" StringText:open Identifier:x"},
    // A slash is a regex only where an operand cannot end before it.
    {"let r = /a+b/", "Identifier:let Identifier:r Operator:= Regex:/a+b/"},
    {"x = a / b / c",
     "Identifier:x Operator:= Identifier:a Operator:/ Identifier:b Operator:/ Identifier:c"},
    {"#/a+/#", "Regex:#/a+/#"},
    // A line break right after `#/` opens a multi-line literal that runs to `/#`.
    {"r = #/\n  a+ # digits\n  b\n/#", "Identifier:r Operator:= Regex:#/\n  a+ # digits\n  b\n/#"},
    {"#/a\nb/#", "Pound:# Operator:/ Identifier:a Identifier:b Operator:/ Pound:#"},
    // `?` and `!` written against an operand stand alone; runs of other characters are one.
    {"a?.b!.c ?? d",
     "Identifier:a Operator:? Period:. Identifier:b Operator:! Period:. Identifier:c "
     "Operator:?? Identifier:d"},
    // A `>` run closing a generic list leaves a following `?` or `!` to the type.
    {"Set<Array<Int>>? a >> b",
     "Identifier:Set Operator:< Identifier:Array Operator:< "
     "Identifier:Int Operator:>> Operator:? Identifier:a Operator:>> Identifier:b"},
    {"0..<n, a...b, x != y",
     "Integer:0 Operator:..< Identifier:n Comma:, Identifier:a Operator:... Identifier:b "
     "Comma:, Identifier:x Operator:!= Identifier:y"},
    {"f(&x) -> T",
     "Identifier:f LParen:( Operator:& Identifier:x RParen:) Operator:-> Identifier:T"},
    {"0x1F 1_000 1.5e-3 0b101 2.0 t.0",
     "Integer:0x1F Integer:1_000 Float:1.5e-3 Integer:0b101 Float:2.0 Identifier:t Period:. "
     "Integer:0"},
    {"#Preview { } #selector(f) @State $0 $value",
     "Pound:#Preview LBrace:{ RBrace:} Pound:#selector LParen:( Identifier:f RParen:) At:@ "
     "Identifier:State DollarIdentifier:$0 DollarIdentifier:$value"},
    {"func `host and item`() `class`",
     "Identifier:func Identifier:`host and item` LParen:( RParen:) Identifier:`class`"},
    {R"~(\.name \Foo.bar)~",
     R"~(Backslash:\ Period:. Identifier:name Backslash:\ Identifier:Foo Period:. Identifier:bar)~"},
    {"café = 1", "Identifier:café Operator:= Integer:1"},
    // Comments (nested ones too) and directive lines are trivia.
    {"a /* x /* y */ z */ b // c\n#if DEBUG\nd\n#endif\ne",
     "Identifier:a Identifier:b Identifier:d Identifier:e"},
    {"  #elseif os(iOS) // indented\nx", "Identifier:x"},
    // A directive word after code on its line is no directive line.
    {"f() #if x", "Identifier:f LParen:( RParen:) Pound:#if Identifier:x"},
};

TEST(LexerTest, TokensOfEachConstruct) {
  for (const TokenCase& c : kTokens) {
    EXPECT_EQ(printTokens(c.source), c.expected) << "source: " << c.source;
  }
}

TEST(LexerTest, KeywordsAndOperatorBinding) {
  std::string source = "if let x = a, !b {} else { y = -1; z++ }";
  std::vector<Token> tokens = lex(source);
  EXPECT_EQ(tokens[0].keyword, Keyword::If);
  EXPECT_EQ(tokens[1].keyword, Keyword::Let);
  EXPECT_EQ(tokens[2].keyword, Keyword::None);
  auto find = [&](std::string_view text) -> const Token& {
    for (const Token& t : tokens) {
      if (source.substr(t.start, t.end - t.start) == text) return t;
    }
    return tokens.back();
  };
  // `!b`: prefix (bound right only); `= -1`: `=` binary, `-` prefix; `z++`: postfix.
  EXPECT_TRUE(find("!").has(kTokenSpaceBefore));
  EXPECT_FALSE(find("!").has(kTokenSpaceAfter));
  EXPECT_TRUE(find("=").has(kTokenSpaceBefore) && find("=").has(kTokenSpaceAfter));
  EXPECT_FALSE(find("-").has(kTokenSpaceAfter));
  EXPECT_FALSE(find("++").has(kTokenSpaceBefore));
  EXPECT_TRUE(find("++").has(kTokenSpaceAfter));
  EXPECT_EQ(lex("`if`")[0].keyword, Keyword::None);  // backticked names are never keywords
}

TEST(LexerTest, TriviaSplitsAtTheLineBreak) {
  std::string source = "a // one\n  /* two */ b /* three */\n#if X\nc";
  std::vector<Token> tokens = lex(source);
  ASSERT_EQ(tokens.size(), 4u);
  // Trailing trivia runs to the line end; the rest up to the next token is leading trivia.
  EXPECT_EQ(source.substr(tokens[0].end, tokens[0].trailingEnd - tokens[0].end), " // one");
  EXPECT_EQ(tokens[1].fullStart, tokens[0].trailingEnd);
  EXPECT_TRUE(tokens[1].has(kTokenNewlineBefore));
  EXPECT_EQ(source.substr(tokens[1].end, tokens[1].trailingEnd - tokens[1].end), " /* three */");
  // A directive line belongs to no token: the next token's trivia starts after it.
  EXPECT_EQ(tokens[2].fullStart, source.find("\nc"));
  EXPECT_EQ(tokens[3].kind, TokenKind::EndOfFile);
  EXPECT_EQ(tokens[3].start, source.size());
}

// Every byte is in exactly one token or in the trivia between tokens, and that trivia holds
// no token of its own: tokens plus trivia are the input.
void expectTokensCoverInput(std::string_view source) {
  std::vector<Token> tokens = lex(source);
  ASSERT_FALSE(tokens.empty());
  ASSERT_EQ(tokens.back().kind, TokenKind::EndOfFile);
  EXPECT_EQ(tokens.back().end, source.size());
  EXPECT_EQ(tokens.back().trailingEnd, source.size());
  uint32_t previousEnd = 0;
  for (const Token& t : tokens) {
    ASSERT_LE(previousEnd, t.fullStart);
    ASSERT_LE(t.fullStart, t.start);
    ASSERT_LE(t.start, t.end);
    ASSERT_LE(t.end, t.trailingEnd);
    if (t.kind != TokenKind::EndOfFile && t.kind != TokenKind::StringText) {
      EXPECT_LT(t.start, t.end) << "empty token at " << t.start;
    }
    std::string_view gap = source.substr(previousEnd, t.start - previousEnd);
    if (!gap.empty() && t.kind != TokenKind::StringText && t.kind != TokenKind::StringEnd) {
      std::vector<Token> inGap = lex(gap);
      EXPECT_EQ(inGap.size(), 1u) << "a token hides in trivia: `" << gap << "`";
    }
    previousEnd = t.kind == TokenKind::EndOfFile ? t.end : t.trailingEnd;
  }
}

TEST(LexerTest, TokensAndTriviaReproduceTheInput) {
  const char* samples[] = {
      "",
      "\xEF\xBB\xBFlet a = 1\r\nlet b = 2\r",
      "x = \"unterminated\ny = `open\nz = \"\"\"\nnever closed",
      "/* never closed",
      "a /* spans\nlines */ b",
      "#if A\n#elseif B\n#else\n#endif",
      "\"\\(\"\\(\"\\(1)\")\")\"",
      "#\"\\#(a)\"# #/x/# /y/ ##",
      "\x01\x02\xff\xfe @ # \\ ` $ ;;",
      "\"\"\"\n \\(f(\"escape at the end \\",
  };
  for (const char* sample : samples) {
    SCOPED_TRACE(sample);
    expectTokensCoverInput(sample);
  }
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(kestrivane::testing::fixturesDirectory())) {
    if (entry.path().extension() != ".swift") continue;
    SCOPED_TRACE(entry.path().string());
    expectTokensCoverInput(kestrivane::testing::readFile(entry.path()));
  }
}

}  // namespace
}  // namespace kestrivane::syntax
