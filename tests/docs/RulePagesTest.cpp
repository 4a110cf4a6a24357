// Every rule has a reference page under docs/rules/, and the Swift examples on each page behave
// as the page says when run through the real parse + rule path: a block fenced as
// ```swift triggers must give at least one finding of the page's rule, one fenced as
// ```swift passes must give none.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rules/RuleLists.h"
#include "support/TestSupport.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;

const fs::path kPagesDir = fs::path(KESTRIVANE_SOURCE_DIR) / "docs" / "rules";

struct Example {
  bool triggers = false;
  int line = 0;  // line of the opening fence, for messages
  std::string source;
};

// The ```swift triggers / ```swift passes blocks of one page, in order.
std::vector<Example> examplesOf(const std::string& page) {
  std::vector<Example> examples;
  std::istringstream lines(page);
  std::string line;
  int number = 0;
  Example* open = nullptr;
  while (std::getline(lines, line)) {
    ++number;
    if (open != nullptr) {
      if (line == "```") {
        open = nullptr;
      } else {
        open->source += line + "\n";
      }
    } else if (line == "```swift triggers" || line == "```swift passes") {
      examples.push_back({.triggers = line.ends_with("triggers"), .line = number, .source = {}});
      open = &examples.back();
    }
  }
  EXPECT_EQ(open, nullptr) << "unclosed example block";
  return examples;
}

std::map<std::string, RuleType> registeredRules() {
  std::map<std::string, RuleType> rules;
  for (const RuleType& type : rulesForMode(true)) rules.emplace(type.info().id, type);
  return rules;
}

// The precise checks report in precise mode only, so their examples run in it.
AnalysisMode modeFor(const std::string& id) {
  for (const RuleType& type : PreciseRules::all()) {
    if (type.info().id == id) return AnalysisMode{.precise = true};
  }
  return {};
}

TEST(RulePagesTest, EveryRuleHasAPageAndEveryPageARule) {
  const auto rules = registeredRules();
  ASSERT_FALSE(rules.empty());
  for (const auto& [id, type] : rules) {
    EXPECT_TRUE(fs::is_regular_file(kPagesDir / (id + ".md"))) << "no page for " << id;
  }
  for (const auto& entry : fs::directory_iterator(kPagesDir)) {
    const std::string id = entry.path().stem().string();
    EXPECT_TRUE(rules.contains(id)) << entry.path() << " names no registered rule";
  }
}

TEST(RulePagesTest, ExamplesBehaveAsThePagesSay) {
  for (const auto& [id, type] : registeredRules()) {
    const fs::path page = kPagesDir / (id + ".md");
    if (!fs::is_regular_file(page)) continue;  // reported by the test above
    SCOPED_TRACE(page.string());
    const std::string text = testing::readFile(page);
    EXPECT_NE(text.find("# " + id), std::string::npos) << "page does not open with its id";
    const std::vector<Example> examples = examplesOf(text);
    std::set<bool> kinds;
    for (const Example& example : examples) {
      kinds.insert(example.triggers);
      size_t ofThisRule = 0;
      for (const Finding& finding :
           testing::runRule(type, example.source, "Test.swift", modeFor(id))) {
        if (finding.id() == id) ++ofThisRule;
      }
      if (example.triggers) {
        EXPECT_GT(ofThisRule, 0u) << "example at line " << example.line << " gives no finding";
      } else {
        EXPECT_EQ(ofThisRule, 0u) << "example at line " << example.line << " gives findings";
      }
    }
    EXPECT_EQ(kinds.size(), 2u) << "a page needs a triggering and a passing example";
  }
}

}  // namespace
}  // namespace kestrivane
