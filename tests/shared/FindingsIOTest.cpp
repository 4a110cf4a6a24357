/*
 * Tests FindingsIO, which turns a list of findings into one fixed JSON text and reads such text
 * back. Encoding must match kGolden byte for byte, and decoding must return equal findings with
 * the sub-second part of the time dropped. Reading accepts snake_case or field-name keys and
 * ignores unknown keys. It treats a missing or null patch as none and keeps confidence unclamped.
 * Any other fault throws FindingsIOError of kind decodingFailed for the whole document, with a
 * message naming the first fault and its path. Further cases cover repeated keys, the field-name
 * cache form written through JsonStreamWriter, and encoding failures.
 */
#include "shared/FindingsIO.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kestrivane {
namespace {

using namespace std::chrono;
using nlohmann::json;

// Whole-second UTC time shared by the fixtures, so the encoded created_at text is fixed and
// survives a round trip exactly.
Timestamp fixedTime() {
  return sys_days{2024y / 3 / 5} + hours{6} + minutes{7} + seconds{8};
}

// Fixture with every optional part present (patch, reference, snippet) and non-ASCII text in the
// description and snippet code.
Finding withPatch() {
  return Finding("A11Y.SWIFTUI.MISSING_LABEL", "Button missing accessibility label",
                 "Beschreibung – für Ü", Severity::major, 0.9, IssueCategory::semantics,
                 Platform::ios, Framework::swiftui,
                 Location{"Sources/App/View.swift", 12, 9, 13, 20},
                 Evidence{"Button without label", {Snippet{"Button(\"Ä\") {}", 12, 13}}},
                 Fix{"Add a label",
                     ".accessibilityLabel(\"Save\")",
                     {Reference{"Apple", "https://developer.apple.com/x"}}},
                 "fp1", fixedTime());
}

// Fixture with no patch and no snippets whose description holds a newline, tab, quotes and a
// backslash, to exercise string escaping.
Finding withoutPatch() {
  return Finding("A11Y.UIKIT.FIXED_FONT", "Fixed font", "Line one\n\t\"quoted\" \\ end",
                 Severity::info, 1.0, IssueCategory::dynamicType, Platform::ios, Framework::uikit,
                 Location{"A.swift", 1, 1, 1, 5}, Evidence{"Seen", {}},
                 Fix{"Use a text style", std::nullopt, {}}, "fp2", fixedTime());
}

// Expected encoding: members sorted by key, two-space indentation, " : " between key and value,
// slashes written as "\/", non-ASCII left unescaped, a whole-number confidence written as 1. An
// absent patch drops its key while empty arrays are still written.
const char* const kGolden = R"json([
  {
    "category" : "semantics",
    "confidence" : 0.9,
    "created_at" : "2024-03-05T06:07:08Z",
    "description" : "Beschreibung – für Ü",
    "evidence" : {
      "snippets" : [
        {
          "code" : "Button(\"Ä\") {}",
          "end_line" : 13,
          "start_line" : 12
        }
      ],
      "summary" : "Button without label"
    },
    "fingerprint" : "fp1",
    "fix" : {
      "patch" : ".accessibilityLabel(\"Save\")",
      "references" : [
        {
          "title" : "Apple",
          "url" : "https:\/\/developer.apple.com\/x"
        }
      ],
      "suggestion" : "Add a label"
    },
    "framework" : "swiftui",
    "id" : "A11Y.SWIFTUI.MISSING_LABEL",
    "location" : {
      "end_column" : 20,
      "end_line" : 13,
      "file" : "Sources\/App\/View.swift",
      "start_column" : 9,
      "start_line" : 12
    },
    "platform" : "ios",
    "severity" : "major",
    "title" : "Button missing accessibility label"
  },
  {
    "category" : "dynamic_type",
    "confidence" : 1,
    "created_at" : "2024-03-05T06:07:08Z",
    "description" : "Line one\n\t\"quoted\" \\ end",
    "evidence" : {
      "snippets" : [],
      "summary" : "Seen"
    },
    "fingerprint" : "fp2",
    "fix" : {
      "references" : [],
      "suggestion" : "Use a text style"
    },
    "framework" : "uikit",
    "id" : "A11Y.UIKIT.FIXED_FONT",
    "location" : {
      "end_column" : 5,
      "end_line" : 1,
      "file" : "A.swift",
      "start_column" : 1,
      "start_line" : 1
    },
    "platform" : "ios",
    "severity" : "info",
    "title" : "Fixed font"
  }
])json";

TEST(FindingsIOTest, EncodesTheDocumentByteForByte) {
  // encode and encodeToString must give identical text; an empty list is just "[]" with no line
  // breaks.
  EXPECT_EQ(FindingsIO::encode({withPatch(), withoutPatch()}), kGolden);
  EXPECT_EQ(FindingsIO::encodeToString({withPatch(), withoutPatch()}), kGolden);
  EXPECT_EQ(FindingsIO::encode({}), "[]");
}

TEST(FindingsIOTest, RoundTripKeepsEverythingButTheSubSecondPart) {
  // 750 ms past the whole second; encoding drops it, so the decoded time equals fixedTime().
  const Timestamp fractional = fixedTime() + milliseconds{750};
  // make with an absolute path computes the fingerprint, which must come back unchanged after the
  // round trip.
  const Finding original = Finding::make(
      "A11Y.SWIFTUI.MISSING_LABEL", "Title / ü", "Desc", Severity::blocker, 0.85,
      IssueCategory::customControls, Platform::ios, Framework::swiftui,
      Location{"/abs/Sources/Views/V.swift", 3, 4, 5, 6}, Evidence{"s", {Snippet{"x", 3, 5}}},
      Fix{"fix", "patch\ntext", {Reference{"t", "https://a/b"}, Reference{"u", "v"}}}, fractional);

  const std::vector<Finding> decoded = FindingsIO::decode(FindingsIO::encode({original}));
  ASSERT_EQ(decoded.size(), 1u);
  EXPECT_EQ(decoded[0].createdAt(), fixedTime());
  // Expected value is the original rebuilt through restore with the truncated time, so every other
  // field must match exactly.
  EXPECT_EQ(
      decoded[0],
      Finding::restore(original.id(), original.title(), original.description(), original.severity(),
                       original.confidence(), original.category(), original.platform(),
                       original.framework(), original.location(), original.evidence(),
                       original.fix(), original.fingerprint(), fixedTime()));

  EXPECT_EQ(FindingsIO::decode(FindingsIO::encode({withPatch(), withoutPatch()})),
            (std::vector<Finding>{withPatch(), withoutPatch()}));
  EXPECT_TRUE(FindingsIO::decode("[]").empty());
}

// Parsed form of a valid one-element document, which each case below edits and dumps again before
// decoding.
json validDocument() {
  return json::parse(FindingsIO::encode({withPatch()}));
}

TEST(FindingsIOTest, ReadsLenientDocuments) {
  struct Case {
    const char* name;
    std::function<void(json&)> change;
    std::function<void(const Finding&)> check;
  };
  const std::vector<Case> cases = {
      {"field-name keys",
       [](json& d) {
         json& f = d[0];
         f["createdAt"] = f["created_at"];
         f.erase("created_at");
         json& l = f["location"];
         // Renames created_at and the four location keys to their field-name forms; the finding
         // read must still equal the fixture.
         for (auto [snake, camel] :
              {std::pair{"start_line", "startLine"}, std::pair{"start_column", "startColumn"},
               std::pair{"end_line", "endLine"}, std::pair{"end_column", "endColumn"}}) {
           l[camel] = l[snake];
           l.erase(snake);
         }
       },
       [](const Finding& f) { EXPECT_EQ(f, withPatch()); }},
      {"unknown keys ignored",
       [](json& d) {
         d[0]["extra"] = {{"x", 1}};
         d[0]["location"]["other_thing"] = "y";
       },
       [](const Finding& f) { EXPECT_EQ(f, withPatch()); }},
      {"missing patch", [](json& d) { d[0]["fix"].erase("patch"); },
       [](const Finding& f) { EXPECT_FALSE(f.fix().patch.has_value()); }},
      {"null patch", [](json& d) { d[0]["fix"]["patch"] = nullptr; },
       [](const Finding& f) { EXPECT_FALSE(f.fix().patch.has_value()); }},
      {"confidence kept as written", [](json& d) { d[0]["confidence"] = 1.5; },
       [](const Finding& f) { EXPECT_EQ(f.confidence(), 1.5); }},
      {"time zone offset", [](json& d) { d[0]["created_at"] = "2024-03-05T08:07:08+02:00"; },
       [](const Finding& f) { EXPECT_EQ(f.createdAt(), fixedTime()); }},
  };
  for (const Case& c : cases) {
    json document = validDocument();
    c.change(document);
    std::vector<Finding> findings;
    // Each case must decode without throwing to exactly one finding; SCOPED_TRACE then labels
    // failures inside check with the case name.
    ASSERT_NO_THROW(findings = FindingsIO::decode(document.dump())) << c.name;
    ASSERT_EQ(findings.size(), 1u) << c.name;
    SCOPED_TRACE(c.name);
    c.check(findings[0]);
  }
}

TEST(FindingsIOTest, DecodingFailuresFailTheWholeDocument) {
  struct Case {
    const char* name;
    std::function<void(json&)> change;
  };
  // No fault is skipped: a missing key, a wrong JSON type, an unknown enum text, a time that is
  // not whole seconds with a zone or is no real date, a bad second element or a non-array top
  // level each rejects the whole document.
  const std::vector<Case> cases = {
      {"missing top-level key", [](json& d) { d[0].erase("fingerprint"); }},
      {"missing nested key", [](json& d) { d[0]["location"].erase("start_line"); }},
      {"missing snippet key", [](json& d) { d[0]["evidence"]["snippets"][0].erase("code"); }},
      {"missing references", [](json& d) { d[0]["fix"].erase("references"); }},
      {"string for integer", [](json& d) { d[0]["location"]["start_line"] = "12"; }},
      {"fraction for integer", [](json& d) { d[0]["location"]["end_line"] = 12.5; }},
      {"number for string", [](json& d) { d[0]["title"] = 3; }},
      {"string for number", [](json& d) { d[0]["confidence"] = "0.9"; }},
      {"bool for number", [](json& d) { d[0]["confidence"] = true; }},
      {"object for array", [](json& d) { d[0]["evidence"]["snippets"] = json::object(); }},
      {"wrong patch type", [](json& d) { d[0]["fix"]["patch"] = 1; }},
      {"unknown severity", [](json& d) { d[0]["severity"] = "critical"; }},
      {"camel-case category text", [](json& d) { d[0]["category"] = "dynamicType"; }},
      {"unknown framework", [](json& d) { d[0]["framework"] = "appkit"; }},
      {"unknown platform", [](json& d) { d[0]["platform"] = "macos"; }},
      {"fractional seconds", [](json& d) { d[0]["created_at"] = "2024-03-05T06:07:08.5Z"; }},
      {"date only", [](json& d) { d[0]["created_at"] = "2024-03-05"; }},
      {"no time zone", [](json& d) { d[0]["created_at"] = "2024-03-05T06:07:08"; }},
      {"impossible date", [](json& d) { d[0]["created_at"] = "2024-02-30T06:07:08Z"; }},
      {"second faulty element", [](json& d) { d.push_back(json::object()); }},
      {"element not an object", [](json& d) { d.push_back(42); }},
      {"findings wrapped in an object",
       [](json& d) {
         d = json{{"findings", d}};
       }},
  };
  for (const Case& c : cases) {
    json document = validDocument();
    c.change(document);
    try {
      FindingsIO::decode(document.dump());
      ADD_FAILURE() << c.name << ": decoded";
    } catch (const FindingsIOError& error) {
      EXPECT_EQ(error.kind(), FindingsIOError::Kind::decodingFailed) << c.name;
      EXPECT_STRNE(error.what(), "") << c.name;
    }
  }
  // Empty, non-JSON and unclosed texts also throw; here only the exception type is checked.
  for (const char* text : {"", "not json", "[", "[{}"}) {
    EXPECT_THROW(FindingsIO::decode(text), FindingsIOError) << text;
  }
}

// A document with several faults names one: a fault in the JSON itself wherever it is, else
// the first faulty field in the order of the type's fields, whatever the document order.
TEST(FindingsIOTest, DecodingErrorsNameTheFirstFault) {
  struct Case {
    const char* name;
    std::function<void(json&)> change;
    std::string text;  // appended in place of the document's closing bracket, if any
    std::string message;
  };
  // Messages for malformed JSON begin with this prefix; what follows comes from the parser and is
  // not checked.
  const std::string notJson = "The data is not valid JSON: ";
  // Paths use [n] for array elements and .key for members, as in [0].evidence.snippets[1]; keys
  // are named in their snake_case form.
  const std::vector<Case> cases = {
      {"missing title before a faulty evidence",
       [](json& d) {
         // title comes before evidence in the type's field order, so the missing title is reported
         // and the bad summary is not.
         d[0].erase("title");
         d[0]["evidence"]["summary"] = 1;
       },
       "", "Missing key 'title' at [0]"},
      {"nested path", [](json& d) { d[0]["evidence"]["snippets"][0]["start_line"] = 1.5; }, "",
       "Expected an integer for key 'start_line' at [0].evidence.snippets[0]"},
      {"element of a nested array", [](json& d) { d[0]["evidence"]["snippets"].push_back(3); }, "",
       "Expected an object at [0].evidence.snippets[1]"},
      {"second element", [](json& d) { d.push_back(json::object()); }, "",
       "Missing key 'id' at [1]"},
      {"wrong patch type", [](json& d) { d[0]["fix"]["patch"] = 1; }, "",
       "Expected a string for key 'patch' at [0].fix"},
      {"unknown severity", [](json& d) { d[0]["severity"] = "critical"; }, "",
       "Unknown value 'critical' for key 'severity' at [0]"},
      {"not an array", [](json& d) { d = d[0]; }, "",
       "Expected an array of findings at the top level"},
      {"bad JSON after a faulty field", [](json& d) { d[0].erase("title"); }, R"(,{"a":[1,tru]}])",
       notJson},
      {"bad JSON in an unknown member", [](json&) {}, R"(,{"id":"x","extra":{"a":01}}])", notJson},
      {"text after an object at the top", [](json& d) { d = d[0]; }, " x", notJson},
  };
  for (const Case& c : cases) {
    json document = validDocument();
    c.change(document);
    std::string text = document.dump();
    if (!c.text.empty()) {
      // The appended text replaces the final ']' to add another element; for an object at the top
      // nothing is removed and " x" is trailing text. Either way the JSON error wins over field
      // faults, even ones earlier in the text.
      if (text.back() == ']') text.pop_back();
      text += c.text;
    }
    try {
      FindingsIO::decode(text);
      ADD_FAILURE() << c.name << ": decoded";
    } catch (const FindingsIOError& error) {
      if (c.message == notJson) {
        // rfind with position 0 finds the prefix only at the start, so this checks that the
        // message begins with it.
        EXPECT_EQ(std::string(error.what()).rfind(notJson, 0), 0u)
            << c.name << ": " << error.what();
      } else {
        EXPECT_EQ(error.what(), c.message) << c.name;
      }
    }
  }
}

// Of a repeated key the later value counts; of two keys naming the same field, the one first in
// byte order ("startLine" before "start_line"), whatever their order in the document.
TEST(FindingsIOTest, RepeatedKeys) {
  json document = validDocument();
  // Title and start_line are removed so that with() can insert chosen key texts for them.
  document[0].erase("title");
  document[0]["location"].erase("start_line");
  const std::string text = document.dump();
  const auto with = [&](const std::string& title, const std::string& line) {
    std::string changed = text;
    // Compact dump starts "[{", so the first brace opens the element and the title text goes right
    // after it.
    changed.insert(changed.find("{") + 1, title);
    // 12 is the length of "\"location\":{", placing the inserted text just inside the location
    // object.
    changed.insert(changed.find("\"location\":{") + 12, line);
    return FindingsIO::decode(changed).at(0);
  };
  // Of two "title" keys the later string wins, and the earlier integer is never type-checked.
  EXPECT_EQ(with(R"("title":1,"title":"second",)", R"("start_line":7,"startLine":8,)").title(),
            "second");
  // With both forms present, startLine (8) wins because 'L' sorts before '_' in byte order, in
  // either document order.
  EXPECT_EQ(with(R"("title":"a",)", R"("start_line":7,"startLine":8,)").location().startLine, 8);
  EXPECT_EQ(with(R"("title":"a",)", R"("startLine":8,"start_line":7,)").location().startLine, 8);
  // Here the later value 2 wins and is not a string, so decoding fails.
  EXPECT_THROW(with(R"("title":"first","title":2,)", R"("start_line":7,)"), FindingsIOError);
}

TEST(FindingsIOTest, CacheFormUsesFieldNamesAndReadsThemBack) {
  JsonStreamWriter writer;
  // fieldNames writes camelCase keys, the cache form, into the writer's buffer.
  writeFinding(writer, withPatch(), KeyStyle::fieldNames);
  const std::string text = writer.buffer();
  EXPECT_NE(text.find("\"createdAt\" : \"2024-03-05T06:07:08Z\""), std::string::npos);
  EXPECT_NE(text.find("\"startLine\" : 12"), std::string::npos);
  EXPECT_EQ(text.find("start_line"), std::string::npos);
  EXPECT_EQ(findingFromJson(text, KeyStyle::fieldNames), withPatch());
  // Field-name reading does not convert snake-case keys.
  const std::string snakeCase = validDocument()[0].dump();
  // A snake_case element lacks the camelCase keys this style requires, so reading it throws.
  EXPECT_THROW(findingFromJson(snakeCase, KeyStyle::fieldNames), FindingsIOError);
}

TEST(FindingsIOTest, EncodingANonFiniteConfidenceFails) {
  // restore does not clamp, so a NaN confidence reaches the encoder, which must refuse it with
  // kind encodingFailed.
  Finding broken = Finding::restore("R", "T", "D", Severity::info, std::nan(""),
                                    IssueCategory::focus, Platform::ios, Framework::uikit,
                                    Location{}, Evidence{}, Fix{}, "fp", Timestamp{});
  try {
    FindingsIO::encode({broken});
    ADD_FAILURE() << "encoded";
  } catch (const FindingsIOError& error) {
    EXPECT_EQ(error.kind(), FindingsIOError::Kind::encodingFailed);
  }
  Finding badText =
      Finding::restore("R", "\xff", "D", Severity::info, 0.5, IssueCategory::focus, Platform::ios,
                       Framework::uikit, Location{}, Evidence{}, Fix{}, "fp", Timestamp{});
  EXPECT_THROW(FindingsIO::encodeToString({badText}), FindingsIOError);
}

}  // namespace
}  // namespace kestrivane
