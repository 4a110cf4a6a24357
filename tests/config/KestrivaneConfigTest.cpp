/*
 * Checks how a config document becomes a KestrivaneConfig and is written back out, how
 * AnyCodableValue reads and converts JSON scalars and containers, and how ResolvedConfig answers
 * for ids it has no entry for. decode parses text with nlohmann::json and hands the tree to
 * KestrivaneConfig::fromJson, so every case goes through the same path. Malformed shapes throw
 * ConfigDecodingError, while well-formed JSON with a bad "components" or "precise" setting throws
 * ConfigSettingError with a readable message.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "config/AnyCodableValue.h"
#include "config/ConfigDecodingError.h"
#include "config/KestrivaneConfig.h"
#include "config/ResolvedConfig.h"
#include "shared/JsonWriter.h"

namespace kestrivane {
namespace {

KestrivaneConfig decode(const std::string& text) {
  return KestrivaneConfig::fromJson(nlohmann::json::parse(text));
}

TEST(KestrivaneConfigTest, DecodesEveryField) {
  // The unknown top-level key is ignored instead of rejected.
  auto config = decode(R"({
    "extends": "wcag-aa",
    "rules": {
      "A11Y.SWIFTUI.FIXED_FONT": {"enabled": false},
      "A11Y.SWIFTUI.TOUCH_TARGET_SIZE": {"enabled": true, "severity": "major",
                                         "options": {"minSize": 48}}
    },
    "exclude": ["**/Generated/**"],
    "wcagLevel": "AAA",
    "unknownKey": 1
  })");
  EXPECT_EQ(config.extends, "wcag-aa");
  ASSERT_TRUE(config.rules);
  EXPECT_EQ(config.rules->at("A11Y.SWIFTUI.FIXED_FONT"), RuleConfiguration::disabled());
  const auto& touch = config.rules->at("A11Y.SWIFTUI.TOUCH_TARGET_SIZE");
  EXPECT_TRUE(touch.enabled);
  EXPECT_EQ(touch.severity, Severity::major);
  ASSERT_TRUE(touch.options);
  EXPECT_EQ(touch.options->at("minSize").intValue(), 48);
  EXPECT_EQ(config.exclude, std::vector<std::string>{"**/Generated/**"});
  // Keys absent from the document stay empty optionals.
  EXPECT_FALSE(config.include);
  EXPECT_EQ(config.wcagLevel, WCAGLevel::aaa);
}

TEST(KestrivaneConfigTest, EmptyObjectAndNullsAreAbsent) {
  // An explicit null reads the same as a missing key.
  EXPECT_EQ(decode("{}"), KestrivaneConfig::empty());
  EXPECT_EQ(decode(R"({"wcagLevel": null, "extends": null, "rules": null})"),
            KestrivaneConfig::empty());
  auto config = decode(R"({"rules": {"X": {"enabled": true, "severity": null}}})");
  // A null severity leaves the entry equal to the default setting.
  EXPECT_EQ(config.rules->at("X"), RuleConfiguration::defaultSetting());
}

TEST(KestrivaneConfigTest, RejectsMalformedDocuments) {
  // "enabled" is required and must be a boolean; severities are known lowercase names; options
  // must be an object; rules must be an object; wcagLevel is case sensitive; exclude and include
  // must be lists of strings; extends must be a string; the top level must be an object.
  const char* cases[] = {
      R"({"rules": {"A11Y.SWIFTUI.MISSING_LABEL": {"severity": "major"}}})",  // no enabled
      R"({"rules": {"X": {"enabled": null}}})",
      R"({"rules": {"X": {"enabled": 1}}})",
      R"({"rules": {"X": {"enabled": true, "severity": "Major"}}})",
      R"({"rules": {"X": {"enabled": true, "severity": "critical"}}})",
      R"({"rules": {"X": {"enabled": true, "options": [1]}}})",
      R"({"rules": []})",
      R"({"wcagLevel": "aa"})",
      R"({"exclude": "**/Generated/**"})",
      R"({"include": [1]})",
      R"({"extends": 3})",
      R"([])",
  };
  for (const char* text : cases) {
    EXPECT_THROW(decode(text), ConfigDecodingError) << text;
  }
}

TEST(KestrivaneConfigTest, ComponentsNameBuiltInsTheRulesKnow) {
  // A component name may contain non-ASCII letters and underscores; each maps to one of the
  // built-in names.
  auto config = decode(R"({"components": {"DSButton": "Button", "AppIcon": "Image",
                                          "PrimaryButton": "UIButton", "Ícone_2": "Text"}})");
  using Components = std::map<std::string, std::string, std::less<>>;
  // The map orders keys by byte value, so "Ícone_2", whose first UTF-8 byte is above ASCII, comes
  // last.
  EXPECT_EQ(config.components, (Components{{"AppIcon", "Image"},
                                           {"DSButton", "Button"},
                                           {"PrimaryButton", "UIButton"},
                                           {"Ícone_2", "Text"}}));
  // The mapping is written back under a "components" key.
  EXPECT_EQ(writeJson(decode(R"({"components": {"A": "Text"}})").toJsonValue()),
            "{\n  \"components\" : {\n    \"A\" : \"Text\"\n  }\n}");
  EXPECT_EQ(decode(R"({"components": {}})").components, Components{});

  struct Case {
    const char* text;
    const char* message;
  };
  // A name must look like a Swift type: not empty, no space, no leading digit, and not itself a
  // built-in. The value must be a string naming a known built-in, and the error lists every
  // accepted built-in.
  const Case errors[] = {
      {R"({"components": ["DSButton"]})", R"("components" must be an object (got a list))"},
      {R"({"components": null})", R"("components" must be an object (got null))"},
      {R"({"precise": null})", R"("precise" must be true or false (got null))"},
      {R"({"precise": "yes"})", R"("precise" must be true or false (got a text))"},
      {R"({"precise": 1})", R"("precise" must be true or false (got a number))"},
      {R"({"components": {"DSButton": 1}})", R"(Component "DSButton" must map to a text)"},
      {R"({"components": {"DSButton": null}})", R"(Component "DSButton" must map to a text)"},
      {R"({"components": {"DSButton": "button"}})",
       R"(Unknown built-in "button" for component "DSButton" (use Button, Image, Label, Link, )"
       "NavigationLink, NavigationSplitView, NavigationStack, NavigationView, Slider, Stepper, "
       "Text, Toggle, UIButton, UIImageView, UILabel, UITextField, UITextView)"},
      {R"({"components": {"DS Button": "Button"}})",
       R"(Component name "DS Button" is not a Swift type name)"},
      {R"({"components": {"2Button": "Button"}})",
       R"(Component name "2Button" is not a Swift type name)"},
      {R"({"components": {"": "Button"}})", R"(Component name "" is not a Swift type name)"},
      {R"({"components": {"Image": "Button"}})", R"(Component name "Image" is a built-in name)"},
  };
  for (const Case& c : errors) {
    try {
      decode(c.text);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const ConfigSettingError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST(KestrivaneConfigTest, WritesOnlyPresentFields) {
  // Severity and options are written only when set.
  EXPECT_EQ(writeJson(RuleConfiguration::defaultSetting().toJsonValue()),
            "{\n  \"enabled\" : true\n}");
  RuleConfiguration full{
      false, Severity::minor,
      std::map<std::string, AnyCodableValue>{{"minSize", AnyCodableValue::makeInt(48)}}};
  // Keys come out in alphabetical order, so options comes before severity.
  EXPECT_EQ(writeJson(full.toJsonValue()),
            "{\n  \"enabled\" : false,\n  \"options\" : {\n    \"minSize\" : 48\n  },\n"
            "  \"severity\" : \"minor\"\n}");
  EXPECT_EQ(writeJson(KestrivaneConfig::empty().toJsonValue()), "{}");
}

TEST(AnyCodableValueTest, ReadsEachKind) {
  auto read = [](const char* text) {
    return AnyCodableValue::fromJson(nlohmann::json::parse(text));
  };
  using Kind = AnyCodableValue::Kind;
  EXPECT_EQ(read("44").kind(), Kind::integer);
  EXPECT_EQ(read("-7").intValue(), -7);
  EXPECT_EQ(read("44.5").kind(), Kind::floating);
  EXPECT_EQ(read("true").kind(), Kind::boolean);
  EXPECT_EQ(read("\"44\"").kind(), Kind::string);
  EXPECT_EQ(read("null").kind(), Kind::null);
  // 2^64 - 1 does not fit in int64, so it is stored as a floating value.
  EXPECT_EQ(read("18446744073709551615").kind(), Kind::floating);  // too big for int64
  EXPECT_EQ(read(R"([1, "a"])"), AnyCodableValue::makeArray({AnyCodableValue::makeInt(1),
                                                             AnyCodableValue::makeString("a")}));
  EXPECT_EQ(read(R"({"a": {"b": null}})"),
            AnyCodableValue::makeDictionary(
                {{"a", AnyCodableValue::makeDictionary({{"b", AnyCodableValue()}})}}));
}

TEST(AnyCodableValueTest, AccessorsConvertOnlyBetweenNumbers) {
  auto whole = AnyCodableValue::makeInt(44);
  auto fraction = AnyCodableValue::makeDouble(44.9);
  auto negative = AnyCodableValue::makeDouble(-44.9);
  auto text = AnyCodableValue::makeString("44");
  // intValue truncates toward zero: 44.9 gives 44 and -44.9 gives -44.
  EXPECT_EQ(fraction.intValue(), 44);
  EXPECT_EQ(negative.intValue(), -44);
  EXPECT_EQ(whole.doubleValue(), 44.0);
  // Strings are never parsed as numbers, and integers never become booleans or strings.
  EXPECT_FALSE(text.intValue());
  EXPECT_FALSE(text.doubleValue());
  EXPECT_FALSE(whole.boolValue());
  EXPECT_FALSE(whole.stringValue());
  EXPECT_EQ(text.stringValue(), "44");
  // A double outside the int range gives no value instead of a wrapped one.
  EXPECT_FALSE(AnyCodableValue::makeDouble(1e300).intValue());
}

TEST(AnyCodableValueTest, RejectsExcessiveNesting) {
  // 200 nested arrays are over the depth limit that fromJson enforces.
  std::string deep(200, '[');
  deep += std::string(200, ']');
  EXPECT_THROW(AnyCodableValue::fromJson(nlohmann::json::parse(deep)), ConfigDecodingError);
}

TEST(ResolvedConfigTest, QueriesFallBackToDefaults) {
  ResolvedConfig config;
  config.ruleConfigs["A"] = RuleConfiguration::disabled();
  config.ruleConfigs["B"] = {true, Severity::blocker, std::nullopt};
  EXPECT_FALSE(config.isEnabled("A"));
  // An id with no entry counts as enabled with the default setting.
  EXPECT_TRUE(config.isEnabled("missing"));
  EXPECT_EQ(config.config("missing"), RuleConfiguration::defaultSetting());
  // The fallback severity applies when the entry has none, as for A; B's own severity wins.
  EXPECT_EQ(config.effectiveSeverity("A", Severity::minor), Severity::minor);
  EXPECT_EQ(config.effectiveSeverity("B", Severity::minor), Severity::blocker);
}

}  // namespace
}  // namespace kestrivane
