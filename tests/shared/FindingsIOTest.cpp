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

Timestamp fixedTime() {
  return sys_days{2024y / 3 / 5} + hours{6} + minutes{7} + seconds{8};
}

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

Finding withoutPatch() {
  return Finding("A11Y.UIKIT.FIXED_FONT", "Fixed font", "Line one\n\t\"quoted\" \\ end",
                 Severity::info, 1.0, IssueCategory::dynamicType, Platform::ios, Framework::uikit,
                 Location{"A.swift", 1, 1, 1, 5}, Evidence{"Seen", {}},
                 Fix{"Use a text style", std::nullopt, {}}, "fp2", fixedTime());
}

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
  EXPECT_EQ(FindingsIO::encode({withPatch(), withoutPatch()}), kGolden);
  EXPECT_EQ(FindingsIO::encodeToString({withPatch(), withoutPatch()}), kGolden);
  EXPECT_EQ(FindingsIO::encode({}), "[]");
}

TEST(FindingsIOTest, RoundTripKeepsEverythingButTheSubSecondPart) {
  const Timestamp fractional = fixedTime() + milliseconds{750};
  const Finding original = Finding::make(
      "A11Y.SWIFTUI.MISSING_LABEL", "Title / ü", "Desc", Severity::blocker, 0.85,
      IssueCategory::customControls, Platform::ios, Framework::swiftui,
      Location{"/abs/Sources/Views/V.swift", 3, 4, 5, 6}, Evidence{"s", {Snippet{"x", 3, 5}}},
      Fix{"fix", "patch\ntext", {Reference{"t", "https://a/b"}, Reference{"u", "v"}}}, fractional);

  const std::vector<Finding> decoded = FindingsIO::decode(FindingsIO::encode({original}));
  ASSERT_EQ(decoded.size(), 1u);
  EXPECT_EQ(decoded[0].createdAt(), fixedTime());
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
  for (const char* text : {"", "not json", "[", "[{}"}) {
    EXPECT_THROW(FindingsIO::decode(text), FindingsIOError) << text;
  }
}

TEST(FindingsIOTest, CacheFormUsesFieldNamesAndReadsThemBack) {
  JsonStreamWriter writer;
  writeFinding(writer, withPatch(), KeyStyle::fieldNames);
  const std::string text = writer.buffer();
  EXPECT_NE(text.find("\"createdAt\" : \"2024-03-05T06:07:08Z\""), std::string::npos);
  EXPECT_NE(text.find("\"startLine\" : 12"), std::string::npos);
  EXPECT_EQ(text.find("start_line"), std::string::npos);
  EXPECT_EQ(findingFromJson(JsonDocument::parse(text).root(), KeyStyle::fieldNames), withPatch());
  // Field-name reading does not convert snake-case keys.
  const std::string snakeCase = validDocument()[0].dump();
  EXPECT_THROW(findingFromJson(JsonDocument::parse(snakeCase).root(), KeyStyle::fieldNames),
               FindingsIOError);
}

TEST(FindingsIOTest, EncodingANonFiniteConfidenceFails) {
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
