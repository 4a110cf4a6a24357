/*
 * Tests JsonDocument, a JSON reader. parse must accept exactly what nlohmann::json::accept
 * accepts, keep object members in document order, and cope with 100000 nested arrays.
 * forEachArrayElement reads a top-level array one element at a time. Given a depth argument of 1,
 * it leaves deeper containers unparsed and exposes their source text after checking only bracket
 * matching and string escapes. A random test compares that shallow check with
 * referenceContainerEnd.
 */
#include "shared/JsonDocument.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>
#include <string>
#include <vector>

using namespace kestrivane;

namespace {

// True when parse succeeds, false on JsonParseError; any other exception propagates and fails the
// test.
bool parses(const std::string& text) {
  try {
    JsonDocument::parse(text);
    return true;
  } catch (const JsonParseError&) {
    return false;
  }
}

}  // namespace

// Whether a text is JSON at all is checked against nlohmann's strict reader.
TEST(JsonDocumentTest, AcceptsExactlyWhatAStrictReaderAccepts) {
  // Each text must get the same verdict from both readers, so which group a text is listed under
  // is not itself checked.
  const std::vector<std::string> cases = {
      "[]", "{}", " [ 1 , 2 ] ", "null", "true", "false", "0", "-0", "1.5e-3", "-12E+2",
      R"({"a":{"b":[{"c":"d"}]}})", R"("\u00e9\ud83d\ude00\/\\\"\b\f\n\r\t")", "\"\xc3\xa9\"",
      // Not JSON:
      "", " ", "[", "[1,]", "[1 2]", "{\"a\"}", "{\"a\":1,}", "{1:2}", "01", "1.", ".5", "-", "1e",
      "+1", "nul", "truee", "[] []", "\"abc", "\"\\x\"", "\"\\u12\"", "\"\\ud800\"", "\"\\udc00\"",
      "\"\\ud800\\u0041\"", "\"a\nb\"", "\"\xff\"", "\"\xc0\xaf\"", "\"\xed\xa0\x80\"",
      "\"\xf4\x90\x80\x80\"", "\"\xe2\x82\"", "// c\n[]", "[1]x", "NaN", "1e400",
      "123456789012345678901234567890"};
  for (const std::string& text : cases) {
    EXPECT_EQ(parses(text), nlohmann::json::accept(text)) << text;
  }
}

TEST(JsonDocumentTest, ReadsValuesAndKeepsDocumentOrder) {
  const std::string text = R"({"s":"a\/b\u00e9","n":-7,"u":18446744073709551615,"f":2.5,)"
                           R"("arr":[true,null,{"k":"v"}],"e":[],"z":"plain"})";
  const JsonDocument document = JsonDocument::parse(text);
  const auto root = document.root();
  ASSERT_TRUE(root.isObject());
  std::vector<std::string> keys;
  // Members arrive in document order, not key order, as the keys vector checked at the end shows.
  root.forEachMember([&](std::string_view key, JsonDocument::Value value) {
    keys.emplace_back(key);
    if (key == "s") {
      EXPECT_EQ(value.asString(), "a/b\xc3\xa9");
    }
    if (key == "n") {
      EXPECT_EQ(value.asInt(), -7);
    }
    if (key == "u") {
      // The value exceeds the int64 range, so it is read through the unsigned accessors.
      EXPECT_TRUE(value.isUnsigned() && value.asUnsigned() == UINT64_MAX);
    }
    if (key == "f") {
      EXPECT_DOUBLE_EQ(value.asDouble(), 2.5);
    }
    if (key == "arr") {
      EXPECT_EQ(value.size(), 3u);
      EXPECT_TRUE(value.element(0).asBool());
      EXPECT_TRUE(value.element(1).isNull());
      EXPECT_EQ(value.element(2).size(), 1u);
    }
    if (key == "e") {
      EXPECT_EQ(value.size(), 0u);
    }
    if (key == "z") {
      EXPECT_EQ(value.asString(), "plain");
    }
  });
  EXPECT_EQ(keys, (std::vector<std::string>{"s", "n", "u", "f", "arr", "e", "z"}));
}

TEST(JsonDocumentTest, DeepNestingNeedsNoStack) {
  // 100000 nested arrays; the root holds one element, the next array down.
  const std::string text = std::string(100000, '[') + std::string(100000, ']');
  const JsonDocument document = JsonDocument::parse(text);
  EXPECT_EQ(document.root().size(), 1u);
}

TEST(JsonDocumentTest, ArrayElementsAreReadOneAtATime) {
  std::vector<std::string> seen;
  JsonDocument::forEachArrayElement(
      R"([{"p":"a"}, {"p":"b\nc"}, {"p":"d"}])", [&](JsonDocument::Value element) {
        element.forEachMember(
            [&](auto, JsonDocument::Value value) { seen.emplace_back(value.asString()); });
      });
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b\nc", "d"}));

  int count = 0;
  JsonDocument::forEachArrayElement(" [ ] ", [&](JsonDocument::Value) { ++count; });
  EXPECT_EQ(count, 0);
  // A non-array top level, a trailing comma, a value after the array, an unclosed array and empty
  // input all throw.
  for (const char* broken : {"{}", "[1,]", "[1] 2", "[1", ""}) {
    EXPECT_THROW(JsonDocument::forEachArrayElement(broken, [](JsonDocument::Value) {}),
                 JsonParseError)
        << broken;
  }
}

// Where a container read shallowly ends, by the plain rules: brackets match, strings are
// stepped over, a backslash in a string escapes the next byte. npos when it never closes
// properly.
size_t referenceContainerEnd(const std::string& text) {
  // Stack of the brackets still open, innermost last.
  std::string open;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (escaped) {
      escaped = false;
    } else if (inString) {
      // An unescaped backslash marks the next byte as escaped, and an unescaped quote ends the
      // string.
      escaped = c == '\\';
      inString = c != '"';
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      open += c;
    } else if (c == ']' || c == '}') {
      // A closing bracket with nothing open, or of the other kind than the innermost open one,
      // makes the text malformed.
      if (open.empty() || open.back() != (c == ']' ? '[' : '{')) return std::string::npos;
      open.pop_back();
      // One past the bracket that closes the outermost container, so trailing text leaves the
      // result short of the text's size.
      if (open.empty()) return i + 1;
    }
  }
  return std::string::npos;
}

TEST(JsonDocumentTest, ShallowReadingAgreesWithThePlainRulesOnRandomTexts) {
  // Fixed seed, so each run checks the same 3000 texts.
  std::mt19937 random(12345);
  const std::string alphabet = "[]{}\"\\\\\\ab ,:";  // backslashes weighted up
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  for (int round = 0; round < 3000; ++round) {
    // A mostly well-formed container with strings full of escapes and brackets, then a
    // random byte or two changed.
    std::string text = "[";
    std::string open = "[";
    const size_t length = 20 + pick(400);
    while (text.size() < length && !open.empty()) {
      switch (pick(6)) {
        case 0:
          text += '"';
          for (size_t n = pick(90); n > 0; --n) {
            const char c = alphabet[pick(alphabet.size())];
            // Inside generated strings a quote is always escaped and a backslash always starts an
            // escape, so the text is well-formed until the mutation below.
            text += c == '"'    ? std::string("\\\"")
                    : c == '\\' ? std::string(pick(2) ? "\\\\" : "\\/")
                                : std::string(1, c);
          }
          text += '"';
          break;
        case 1:
          // Opens a container of the same kind as the innermost one; case 2 closes the innermost,
          // so brackets stay matched.
          text += open.back() == '[' ? '[' : '{';
          open += text.back();
          break;
        case 2:
          text += open.back() == '[' ? ']' : '}';
          open.pop_back();
          break;
        default:
          text += std::string(pick(30), ' ') + "1,";
      }
    }
    for (; !open.empty(); open.pop_back()) text += open.back() == '[' ? ']' : '}';
    // Half the time one byte is overwritten, which may break bracket matching or a string escape.
    if (pick(2)) text[pick(text.size())] = alphabet[pick(alphabet.size())];

    // The text becomes the value of "d" in the only element; the depth argument 1 keeps "d"
    // unparsed.
    const std::string document = R"([{"d":)" + text + "}]";
    // Well-formed means the reference closes the container exactly at the last byte of the text.
    const bool wellFormed = referenceContainerEnd(text) == text.size();
    std::string read;
    try {
      JsonDocument::forEachArrayElement(
          document,
          [&](JsonDocument::Value element) {
            element.forEachMember([&](std::string_view, JsonDocument::Value value) {
              read = std::string(value.sourceText());
            });
          },
          1);
      EXPECT_TRUE(wellFormed) << text;
      // The unparsed value's sourceText must be the embedded text exactly.
      EXPECT_EQ(read, text);
    } catch (const JsonParseError&) {
      EXPECT_FALSE(wellFormed) << text;
    }
  }
}

TEST(JsonDocumentTest, ShallowReadingKeepsDeeperContainersAsText) {
  // The first "deep" value contains "tru" and a bracket and escaped quote inside a string; shallow
  // reading accepts it because only structure is scanned.
  const std::string text = R"([{"k":"a","deep":[1,{"x":"]\"}"}, tru]}, {"deep":{}}])";
  std::vector<std::string> texts;
  JsonDocument::forEachArrayElement(
      text,
      [&](JsonDocument::Value element) {
        element.forEachMember([&](std::string_view key, JsonDocument::Value value) {
          if (key != "deep") return;
          EXPECT_TRUE(value.unparsed());
          texts.emplace_back(value.sourceText());
        });
      },
      1);
  EXPECT_EQ(texts, (std::vector<std::string>{R"([1,{"x":"]\"}"}, tru])", "{}"}));

  // Long texts are searched in blocks: escapes and brackets at every offset within a block.
  for (size_t pad = 0; pad < 20; ++pad) {
    const std::string filler(pad, 'a');
    // The filler moves each escape and bracket to a different offset, and the 40 braces inside a
    // string must not count as brackets.
    const std::string deep = R"([")" + filler + R"(\"]}[{)" + filler + R"(\\", {"y" : [")" +
                             filler + R"(\\\""]}, ")" + std::string(40, '{') + R"("])";
    texts.clear();
    JsonDocument::forEachArrayElement(
        R"([{"deep":)" + deep + "}]",
        [&](JsonDocument::Value element) {
          element.forEachMember([&](std::string_view, JsonDocument::Value value) {
            texts.emplace_back(value.sourceText());
          });
        },
        1);
    EXPECT_EQ(texts, std::vector<std::string>{deep}) << pad;
  }
  // Brackets are still matched.
  for (const char* broken : {R"([{"deep":[}]})", R"([{"deep":["]}])", R"([{"deep":[[]}])"}) {
    EXPECT_THROW(JsonDocument::forEachArrayElement(
                     broken, [](JsonDocument::Value) {}, 1),
                 JsonParseError)
        << broken;
  }
}
