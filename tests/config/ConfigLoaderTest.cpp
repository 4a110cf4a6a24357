/*
 * Tests ConfigLoader's steps: discoverConfigFile walking up from a start directory, load turning
 * missing files, bad JSON and bad settings into ConfigError descriptions that name the path, and
 * resolve laying a file's settings over a preset, with an optional preset override.
 * WorkingDirectory switches the process's current directory for one test and switches it back on
 * destruction. describe turns a thrown ConfigError into its description text so the messages can
 * be compared as strings.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "config/ConfigError.h"
#include "config/ConfigLoader.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// Runs a block with the process's working directory set to `directory`.
class WorkingDirectory {
 public:
  // The old directory is taken in the initializer list, before current_path is changed.
  explicit WorkingDirectory(const fs::path& directory) : previous_(fs::current_path()) {
    fs::current_path(directory);
  }
  // Restoring here keeps later tests from running in a temporary directory.
  ~WorkingDirectory() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

// Only ConfigError is caught; any other exception still reaches the test framework.
std::string describe(const std::function<void()>& body) {
  try {
    body();
  } catch (const ConfigError& error) {
    return error.description();
  }
  return "(no error)";
}

TEST(ConfigLoaderTest, NearestDirectoryWinsThenNameOrder) {
  TempDir dir;
  dir.write("a/.kestrivanerc.json", "{}");
  dir.write("a/b/kestrivane.config.json", "{}");
  dir.write("a/b/c/d/.keep", "");
  ConfigLoader loader;
  auto root = dir.path().string();
  // a/b is the nearest directory with a config, so its file wins over a's even though the search
  // started three levels deeper.
  EXPECT_EQ(loader.discoverConfigFile(root + "/a/b/c/d"), root + "/a/b/kestrivane.config.json");
  // The ".." parts are normalised before searching, so the search starts at a and the result has
  // no ".." in it.
  EXPECT_EQ(loader.discoverConfigFile(root + "/a/b/c/d/../../.."), root + "/a/.kestrivanerc.json");

  dir.write("a/b/.kestrivanerc", "{}");
  // With both names now in a/b, .kestrivanerc comes before kestrivane.config.json; the doubled and
  // trailing slashes are normalised away.
  EXPECT_EQ(loader.discoverConfigFile(root + "/a/b//c/"), root + "/a/b/.kestrivanerc");
  EXPECT_EQ(loader.discoverConfigFile(root), std::nullopt);
  EXPECT_EQ(loader.discoverConfigFile("/"), std::nullopt);
}

TEST(ConfigLoaderTest, RelativeTargetIsResolvedAgainstWorkingDirectory) {
  TempDir dir;
  dir.write("App/.kestrivanerc.json", "{}");
  WorkingDirectory cwd(dir.path());
  // A relative start is resolved against the current directory, so the result is an absolute path.
  auto expected = fs::current_path().string() + "/App/.kestrivanerc.json";
  EXPECT_EQ(ConfigLoader().discoverConfigFile("./App/../App"), expected);
}

TEST(ConfigLoaderTest, LoadErrorsCarryThePath) {
  TempDir dir;
  auto bad = dir.write("bad.json", "{ nope").string();
  auto wrongShape = dir.write("shape.json", R"({"rules": {"X": {}}})").string();
  auto missing = (dir.path() / "missing.json").string();
  ConfigLoader loader;
  EXPECT_EQ(describe([&] { loader.load(missing); }), "Configuration file not found: " + missing);
  // rfind with position 0 is a prefix test; the parser's own message follows the colon.
  EXPECT_EQ(describe([&] { loader.load(bad); }).rfind("Invalid JSON in " + bad + ": ", 0), 0u);
  // A rule entry without "enabled" is still reported as invalid JSON, not as an invalid setting.
  EXPECT_EQ(describe([&] { loader.load(wrongShape); }).rfind("Invalid JSON in " + wrongShape, 0),
            0u);
  // Valid JSON whose own settings have the wrong type: named as such, not as invalid JSON.
  const std::pair<const char*, const char*> settings[] = {
      {R"({"precise": "yes"})", R"("precise" must be true or false (got a text))"},
      {R"({"components": null})", R"("components" must be an object (got null))"},
  };
  for (const auto& [text, message] : settings) {
    auto setting = dir.write("setting.json", text).string();
    EXPECT_EQ(describe([&] { loader.load(setting); }),
              "Invalid setting in " + setting + ": " + message);
  }
  // A directory with a .json name exists but cannot be read as a file, which gives ConfigReadError
  // instead of the not-found message.
  fs::create_directories(dir.path() / "dir.json");
  EXPECT_THROW(loader.load((dir.path() / "dir.json").string()), ConfigReadError);
}

TEST(ConfigLoaderTest, ExplicitPathNeverFallsBackToDiscovery) {
  TempDir dir;
  dir.write(".kestrivanerc.json", "{}");
  auto missing = (dir.path() / "other.json").string();
  // A discoverable .kestrivanerc.json sits in the start directory, yet an explicit path that is
  // missing is still an error.
  EXPECT_EQ(
      describe([&] { ConfigLoader().loadAndResolve(missing, dir.path().string(), std::nullopt); }),
      "Configuration file not found: " + missing);
}

TEST(ConfigLoaderTest, ResolveLaysFileOverPreset) {
  ConfigLoader loader;
  // With no extends and no override, resolve gives the wcag-aa preset unchanged.
  EXPECT_EQ(loader.resolve(KestrivaneConfig::empty(), std::nullopt),
            RulePresets::configuration(RulePreset::wcagAA));

  KestrivaneConfig config;
  config.extends = "strict";
  config.rules = std::map<std::string, RuleConfiguration>{
      {"A11Y.SWIFTUI.MISSING_LABEL", RuleConfiguration::disabled()},
      {"A11Y.SWIFTUI.SCREEN_TITLE", RuleConfiguration::defaultSetting()},
      {"CUSTOM.ID", RuleConfiguration::disabled()}};
  config.exclude = std::vector<std::string>{"**/Pods/**"};
  auto resolved = loader.resolve(config, std::nullopt);
  const auto& strict = RulePresets::configuration(RulePreset::strict);
  // 26 is strict's 25 entries plus CUSTOM.ID; the other two file ids replace existing entries.
  EXPECT_EQ(resolved.ruleConfigs.size(), 26u);
  EXPECT_EQ(resolved.config("A11Y.SWIFTUI.MISSING_LABEL"), RuleConfiguration::disabled());
  // A file entry replaces the preset's entry whole, severity included.
  EXPECT_EQ(resolved.config("A11Y.SWIFTUI.SCREEN_TITLE").severity, std::nullopt);
  // Ids that the file does not mention keep the preset's entry.
  EXPECT_EQ(resolved.config("A11Y.UIKIT.SCREEN_TITLE"), strict.config("A11Y.UIKIT.SCREEN_TITLE"));
  EXPECT_EQ(resolved.excludePatterns, std::vector<std::string>{"**/Pods/**"});
  EXPECT_TRUE(resolved.includePatterns.empty());
  EXPECT_EQ(resolved.wcagLevel, WCAGLevel::aaa);

  // The override wins and the file's extends is not even checked.
  config.extends = "./base.json";
  // The override takes the place of the file's extends, so "./base.json" is never looked up.
  auto overridden = loader.resolve(config, RulePreset::minimal);
  EXPECT_EQ(overridden.wcagLevel, std::nullopt);
  // 8 entries means two of the file's three ids are new to minimal's 6.
  EXPECT_EQ(overridden.ruleConfigs.size(), 8u);
  config.wcagLevel = WCAGLevel::a;
  // A wcagLevel set in the file wins over the preset's level.
  EXPECT_EQ(loader.resolve(config, RulePreset::minimal).wcagLevel, WCAGLevel::a);

  // Without an override, an extends that is not a preset name fails as an unknown preset.
  EXPECT_EQ(describe([&] { loader.resolve(config, std::nullopt); }), "Unknown preset: ./base.json");
}

TEST(ConfigLoaderTest, GeneratesStarterFile) {
  ConfigLoader loader;
  EXPECT_EQ(loader.generateConfig(RulePreset::wcagAA),
            "{\n"
            "  \"exclude\" : [\n"
            "    \"**\\/Generated\\/**\",\n"
            "    \"**\\/*Tests.swift\"\n"
            "  ],\n"
            "  \"extends\" : \"wcag-aa\"\n"
            "}");
  auto minimal = loader.generateConfig(RulePreset::minimal);
  EXPECT_NE(minimal.find("\"extends\" : \"minimal\""), std::string::npos);
  // The generated file reads back as the preset it names.
  TempDir dir;
  auto path = dir.write(".kestrivanerc.json", minimal).string();
  // Discovery finds the written file in the start directory; its rules match the preset, while the
  // exclude patterns come from the file, with the \/ escapes read back as plain slashes.
  auto resolved = loader.loadAndResolve(std::nullopt, dir.path().string(), std::nullopt);
  EXPECT_EQ(resolved.ruleConfigs, RulePresets::configuration(RulePreset::minimal).ruleConfigs);
  EXPECT_EQ(resolved.excludePatterns,
            (std::vector<std::string>{"**/Generated/**", "**/*Tests.swift"}));
}

TEST(ConfigErrorTest, Descriptions) {
  // The description joins the extends chain with " -> ".
  EXPECT_EQ(ConfigError::circularExtends({"a", "b", "a"}).description(),
            "Circular extends detected: a -> b -> a");
  EXPECT_EQ(ConfigError::unknownPreset("x").kind(), ConfigError::Kind::unknownPreset);
}

}  // namespace
}  // namespace kestrivane
