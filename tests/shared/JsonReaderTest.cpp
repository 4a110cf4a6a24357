#include "shared/JsonReader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/FileIO.h"

using namespace kestrivane;

namespace {

// Reads every value of the document, as a strict reader does.
void readAll(JsonReader& reader, std::string_view text) {
  reader.read(text, [](std::optional<JsonReader::Value> root) {
    if (root) JsonReader::check(*root);
  });
}

bool parses(const std::string& text) {
  JsonReader reader;
  try {
    readAll(reader, text);
    return true;
  } catch (const JsonParseError&) {
    return false;
  }
}

std::string errorFor(std::string_view text) {
  JsonReader reader;
  try {
    readAll(reader, text);
  } catch (const JsonParseError& error) {
    return error.what();
  }
  return "";
}

}  // namespace

// Whether a text is JSON at all is checked against nlohmann's strict reader.
TEST(JsonReaderTest, AcceptsExactlyWhatAStrictReaderAccepts) {
  const std::vector<std::string> cases = {
      "[]", "{}", " [ 1 , 2 ] ", "null", "true", "false", "0", "-0", "1.5e-3", "-12E+2",
      R"({"a":{"b":[{"c":"d"}]}})", R"("\u00e9\ud83d\ude00\/\\\"\b\f\n\r\t")", "\"\xc3\xa9\"",
      "[123456789012345678901234567890]", "[1e-400]", R"({"a":1,"a":2})",
      // Not JSON:
      "", " ", "[", "[1,]", "[1 2]", "{\"a\"}", "{\"a\":1,}", "{1:2}", "01", "1.", ".5", "-", "1e",
      "+1", "nul", "truee", "[] []", "\"abc", "\"\\x\"", "\"\\u12\"", "\"\\ud800\"", "\"\\udc00\"",
      "\"\\ud800\\u0041\"", "\"a\nb\"", "\"\xff\"", "\"\xc0\xaf\"", "\"\xed\xa0\x80\"",
      "\"\xf4\x90\x80\x80\"", "\"\xe2\x82\"", "// c\n[]", "[1]x", "NaN", "1e400",
      "123456789012345678901234567890",
      // The same faults inside containers, where the parser would otherwise only step over
      // them, and brackets that do not match.
      "[01]", "[1.]", "[-]", "[tru]", "[nul]", "[truex]", "[1e400]", R"({"a":[1,{"b":nul}]})",
      R"(["\ud800"])", R"(["\x"])", "[\"\xff\"]", "[}", "{]", "[[]}", "[1]]", R"([{"a":1]})",
      "[1,,2]", R"({"a":1 "b":2})"};
  for (const std::string& text : cases) {
    EXPECT_EQ(parses(text), nlohmann::json::accept(text)) << text;
  }
}

TEST(JsonReaderTest, ReadsNumbersAsWritten) {
  struct Case {
    const char* text;
    JsonNumber::Kind kind;
    double value;
  };
  const std::vector<Case> cases = {
      {"-7", JsonNumber::Kind::integer, -7},
      {"-0", JsonNumber::Kind::integer, 0},
      {"42", JsonNumber::Kind::integer, 42},
      {"18446744073709551615", JsonNumber::Kind::unsignedInteger, 18446744073709551615.0},
      {"2.5", JsonNumber::Kind::floating, 2.5},
      {"1e2", JsonNumber::Kind::floating, 100},
      {"123456789012345678901234567890", JsonNumber::Kind::floating, 1.2345678901234568e29},
  };
  JsonReader reader;
  for (const Case& c : cases) {
    reader.read("[" + std::string(c.text) + "]", [&](std::optional<JsonReader::Value> root) {
      for (auto element : root->get_array()) {
        const JsonNumber number = JsonReader::number(element.value());
        EXPECT_EQ(number.kind, c.kind) << c.text;
        EXPECT_DOUBLE_EQ(number.asDouble(), c.value) << c.text;
      }
    });
  }
}

TEST(JsonReaderTest, ErrorsSayWhatAndWhere) {
  EXPECT_EQ(errorFor("[1, 2 3]"), "malformed array or object at byte 6");
  EXPECT_EQ(errorFor("[] []"), "unexpected text after the document at byte 3");
  EXPECT_EQ(errorFor(R"({"a": tru})"), "invalid value at byte 6");
  // Faults found while indexing the whole text carry no position.
  EXPECT_EQ(errorFor("[\"\xff\"]"), "invalid UTF-8");
  EXPECT_EQ(errorFor("[\"abc]"), "unterminated string");

  // Whatever else the reading code throws passes through unchanged.
  JsonReader reader;
  EXPECT_THROW(reader.read("[1]", [](auto) { throw std::logic_error("mine"); }), std::logic_error);
}

// Nesting is limited, so that checking a document needs a bounded stack.
TEST(JsonReaderTest, NestingDeeperThanTheLimitFails) {
  const auto nested = [](size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  EXPECT_TRUE(parses(nested(JsonReader::kMaxDepth + 1)));
  EXPECT_EQ(errorFor(nested(JsonReader::kMaxDepth + 2)).rfind("nested too deeply at byte", 0), 0u);
  EXPECT_FALSE(parses(nested(100000)));
}

// In place, the reader sees the text and nothing after it, and values that it hands out as
// text point into the original.
TEST(JsonReaderTest, ReadsASliceWhereItLies) {
  const std::string whole = R"([{"a":[1,{"b":"]"}]}] , "not part of it" })";
  const std::string_view slice = std::string_view(whole).substr(0, whole.find(" ,"));
  JsonReader reader;
  std::string_view inner;
  reader.readInPlace(slice, [&](std::optional<JsonReader::Value> root) {
    for (auto element : root->get_array()) {
      for (auto member : element.get_object())
        inner = member.value().get_array().value().raw_json();
    }
  });
  EXPECT_EQ(inner, R"([1,{"b":"]"}])");
  EXPECT_GE(inner.data(), whole.data());
  EXPECT_LT(inner.data(), whole.data() + whole.size());

  for (const char* broken : {"[1,]", "[1] 2", "[1", "", "{}x"}) {
    const std::string padded = std::string(broken) + std::string(kReadAhead, ' ');
    EXPECT_THROW(reader.readInPlace(std::string_view(padded).substr(0, std::strlen(broken)),
                                    [](std::optional<JsonReader::Value> root) {
                                      if (root) JsonReader::check(*root);
                                    }),
                 JsonParseError)
        << broken;
  }
}

namespace {

// A pretty-printed array of objects whose strings hold brackets, quotes and escaped line breaks.
std::string randomArray(std::mt19937& random) {
  const auto pick = [&](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  const std::vector<std::string> texts = {"]}", "a\"b", "x\ny", "{[", "\u00e9", ""};
  nlohmann::json array = nlohmann::json::array();
  for (size_t i = pick(40); i > 0; --i) {
    nlohmann::json element = {{"k", texts[pick(texts.size())]}, {"n", pick(1000)}};
    nlohmann::json nested = nlohmann::json::array();
    for (size_t j = pick(30); j > 0; --j) nested.push_back({{"t", texts[pick(texts.size())]}});
    element["nested"] = nested;
    array.push_back(element);
  }
  return array.dump(pick(2) ? 2 : -1);
}

std::string_view withoutTrailingSpace(std::string_view text) {
  return text.substr(0, text.find_last_not_of(" \n") + 1);
}

// The text with kReadAhead bytes after it, as the reader needs to read it in place.
struct PaddedText {
  explicit PaddedText(const std::string& text) : storage(text + std::string(kReadAhead, ' ')) {}
  std::string_view view() const {
    return std::string_view(storage).substr(0, storage.size() - kReadAhead);
  }
  std::string storage;
};

}  // namespace

// Read in windows, an array gives the same elements, each once and as the same bytes of the
// text, and fails exactly where reading it whole fails, whatever the window size. (An element's
// raw text runs up to the next token, so the whitespace after it depends on where it is read.)
TEST(JsonReaderTest, ReadsArraysInWindowsAsWhole) {
  std::mt19937 random(2024);
  JsonReader reader;
  for (int round = 0; round < 200; ++round) {
    std::string text = randomArray(random);
    const bool mutated = round % 2 == 1;
    if (mutated) text[random() % text.size()] = "[]{},:\"\\ 1\n"[random() % 11];
    const PaddedText padded(text);

    std::vector<std::string_view> whole;
    bool wholeFails = false;
    try {
      reader.readInPlace(padded.view(), [&](std::optional<JsonReader::Value> root) {
        if (!root) throw std::runtime_error("not an array");
        for (auto element : root->get_array()) {
          whole.push_back(withoutTrailingSpace(element.value().get_object().value().raw_json()));
        }
      });
    } catch (const JsonParseError&) {
      wholeFails = true;
    } catch (const std::runtime_error&) {
      wholeFails = true;
    }
    for (size_t windowSize : {size_t{1}, size_t{60}, size_t{700}, JsonReader::kWindowSize}) {
      std::vector<std::string_view> windowed;
      bool windowsFail = false;
      try {
        reader.readArrayInWindows(
            padded.view(),
            [&](JsonReader::Value element, const JsonReader::Window& window) {
              windowed.push_back(
                  window.inText(withoutTrailingSpace(element.get_object().value().raw_json())));
            },
            windowSize);
      } catch (const JsonParseError&) {
        windowsFail = true;
      }
      EXPECT_EQ(windowsFail, wholeFails) << windowSize << ": " << text;
      if (!wholeFails) {
        EXPECT_EQ(windowed, whole) << windowSize << ": " << text;
      }
    }
  }
}

// Faults found in a window are reported where they are in the text.
TEST(JsonReaderTest, WindowsReportPositionsInTheText) {
  const PaddedText text("[\n{\"a\": 1},\n{\"a\": 2},\n{\"a\": tru}\n]");
  JsonReader reader;
  try {
    reader.readArrayInWindows(
        text.view(), [](JsonReader::Value element, const auto&) { JsonReader::check(element); }, 1);
    ADD_FAILURE() << "read";
  } catch (const JsonParseError& error) {
    EXPECT_STREQ(error.what(), "invalid value at byte 28");
  }
}
