/*
 * Checks the rules command's parts: the text table, the JSON list, the framework and WCAG-level
 * filter, and runRules in ids-only mode. sampleRules builds three fake rules from MetadataRule
 * instantiations; each N has its own static RuleInfo, which sampleRules overwrites on every call
 * before RuleType::of reads it. The fake rules are listed out of id order, so the tests can tell
 * the sorting of the table apart from the input order kept by filterRules. runRules is checked
 * against the real rule lists, plain and precise.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/RulesCommand.h"
#include "rules/framework/Rule.h"
#include "rules/framework/WCAGReference.h"

namespace kestrivane {
namespace {

// Metadata-only rules: the command never runs them.
template <int N>
class MetadataRule : public Rule {
 public:
  // A function-local static per template argument, so MetadataRule<0>, <1> and <2> each keep
  // separate metadata.
  static RuleInfo& mutableInfo() {
    static RuleInfo info;
    return info;
  }
  static const RuleInfo& staticInfo() { return mutableInfo(); }
  const RuleInfo& info() const override { return staticInfo(); }
  // An empty interest set, since these rules are only described, never run.
  NodeKindSet interests() const override { return {}; }
};

// Three rules: SwiftUI with a Level A and an AA criterion, UIKit with an AA criterion, and a
// general rule with none. Deliberately listed out of id order.
std::vector<RuleType> sampleRules() {
  // Fields in order: id, name, description, severity, category, framework, a numeric field, then
  // the WCAG references.
  MetadataRule<0>::mutableInfo() = {"A11Y.UIKIT.ZED",
                                    "Zed",
                                    "Zed rule.",
                                    Severity::minor,
                                    IssueCategory::motion,
                                    Framework::uikit,
                                    1,
                                    {&WCAGReferences::orientation()}};
  MetadataRule<1>::mutableInfo() = {
      "A11Y.SWIFTUI.ALPHA",
      "Alpha",
      "Alpha \"rule\".",
      Severity::major,
      IssueCategory::semantics,
      Framework::swiftui,
      1,
      {&WCAGReferences::nonTextContent(), &WCAGReferences::orientation()}};
  MetadataRule<2>::mutableInfo() = {
      "A11Y.GENERAL.MID", "Mid", "Mid rule.", Severity::info, IssueCategory::dynamicType,
      Framework::general, 1,     {}};
  // Returned as ZED, ALPHA, MID, which is not id order.
  return {RuleType::of<MetadataRule<0>>(), RuleType::of<MetadataRule<1>>(),
          RuleType::of<MetadataRule<2>>()};
}

// Collects ids in list order so a filter result compares as a plain vector.
std::vector<std::string> idsOf(const std::vector<RuleType>& rules) {
  std::vector<std::string> ids;
  for (const auto& type : rules) ids.push_back(type.info().id);
  return ids;
}

TEST(RulesCommandTest, TableGolden) {
  // The table sorts entries by id and adds a WCAG block only when a rule has references. The
  // general rule counts as neither SwiftUI nor UIKit. Criteria are counted once each: 1.3.4 is
  // shared by ALPHA and ZED, so 1.1.1 and 1.3.4 give 2.
  EXPECT_EQ(cli::rulesTable(sampleRules()),
            "Available Rules (3)\n"
            "============================================================\n"
            "\n"
            "[A11Y.GENERAL.MID]\n"
            "  Name: Mid\n"
            "  Severity: info\n"
            "  Framework: general\n"
            "  Category: dynamic_type\n"
            "\n"
            "[A11Y.SWIFTUI.ALPHA]\n"
            "  Name: Alpha\n"
            "  Severity: major\n"
            "  Framework: swiftui\n"
            "  Category: semantics\n"
            "  WCAG:\n"
            "    - WCAG 1.1.1 Non-text Content (Level A)\n"
            "    - WCAG 1.3.4 Orientation (Level AA)\n"
            "\n"
            "[A11Y.UIKIT.ZED]\n"
            "  Name: Zed\n"
            "  Severity: minor\n"
            "  Framework: uikit\n"
            "  Category: motion\n"
            "  WCAG:\n"
            "    - WCAG 1.3.4 Orientation (Level AA)\n"
            "\n"
            "Summary\n"
            "----------------------------------------\n"
            "SwiftUI rules: 1\n"
            "UIKit rules: 1\n"
            "WCAG criteria covered: 2\n");
}

TEST(RulesCommandTest, EmptyListStillPrintsSummary) {
  auto table = cli::rulesTable({});
  // 20 is the length of "Available Rules (0)\n", so this checks the whole first line.
  EXPECT_EQ(table.substr(0, 20), "Available Rules (0)\n");
  EXPECT_NE(table.find("SwiftUI rules: 0\nUIKit rules: 0\nWCAG criteria covered: 0\n"),
            std::string::npos);
  // An empty list still gives a bracket pair followed by a newline.
  EXPECT_EQ(cli::rulesJson({}), "[]\n");
}

TEST(RulesCommandTest, Filters) {
  struct Case {
    std::optional<std::string> framework;
    std::optional<std::string> level;
    std::vector<std::string> ids;  // in input order
  };
  // Framework names match without regard to case, and an unrecognised name ("android") filters
  // nothing. A level keeps rules with a criterion at that level or below: "a" keeps only ALPHA,
  // "AA" and "aaa" also keep ZED, and the general rule, which has no criteria, drops out. An
  // unknown level ("b") filters nothing. Two filters together must both hold, so uikit plus "a"
  // leaves nothing.
  const Case cases[] = {
      {"SwiftUI", std::nullopt, {"A11Y.SWIFTUI.ALPHA"}},
      {"uikit", std::nullopt, {"A11Y.UIKIT.ZED"}},
      {"android", std::nullopt, {"A11Y.UIKIT.ZED", "A11Y.SWIFTUI.ALPHA", "A11Y.GENERAL.MID"}},
      {std::nullopt, "a", {"A11Y.SWIFTUI.ALPHA"}},
      {std::nullopt, "AA", {"A11Y.UIKIT.ZED", "A11Y.SWIFTUI.ALPHA"}},
      {std::nullopt, "aaa", {"A11Y.UIKIT.ZED", "A11Y.SWIFTUI.ALPHA"}},
      {std::nullopt, "b", {"A11Y.UIKIT.ZED", "A11Y.SWIFTUI.ALPHA", "A11Y.GENERAL.MID"}},
      {"uikit", "a", {}},
  };
  for (const auto& c : cases) {
    cli::RulesOptions options;
    options.framework = c.framework;
    options.wcagLevel = c.level;
    // The filtered list keeps the input order instead of sorting by id.
    EXPECT_EQ(idsOf(cli::filterRules(sampleRules(), options)), c.ids)
        << c.framework.value_or("-") << " " << c.level.value_or("-");
  }
}

TEST(RulesCommandTest, JsonHasWcagOnlyWhenReferenced) {
  auto rules = sampleRules();
  // Entries come out in the order given. Keys are alphabetical, a rule with no references has no
  // "wcag" key, and quotes and slashes in values are escaped.
  auto json = cli::rulesJson({rules[2], rules[1]});
  EXPECT_EQ(json,
            "[\n"
            "  {\n"
            "    \"category\" : \"dynamic_type\",\n"
            "    \"description\" : \"Mid rule.\",\n"
            "    \"framework\" : \"general\",\n"
            "    \"id\" : \"A11Y.GENERAL.MID\",\n"
            "    \"name\" : \"Mid\",\n"
            "    \"severity\" : \"info\"\n"
            "  },\n"
            "  {\n"
            "    \"category\" : \"semantics\",\n"
            "    \"description\" : \"Alpha \\\"rule\\\".\",\n"
            "    \"framework\" : \"swiftui\",\n"
            "    \"id\" : \"A11Y.SWIFTUI.ALPHA\",\n"
            "    \"name\" : \"Alpha\",\n"
            "    \"severity\" : \"major\",\n"
            "    \"wcag\" : [\n"
            "      {\n"
            "        \"criterion\" : \"1.1.1\",\n"
            "        \"level\" : \"A\",\n"
            "        \"name\" : \"Non-text Content\",\n"
            "        \"url\" : \"https:\\/\\/www.w3.org\\/WAI\\/WCAG21\\/Understanding\\/"
            "non-text-content.html\"\n"
            "      },\n"
            "      {\n"
            "        \"criterion\" : \"1.3.4\",\n"
            "        \"level\" : \"AA\",\n"
            "        \"name\" : \"Orientation\",\n"
            "        \"url\" : \"https:\\/\\/www.w3.org\\/WAI\\/WCAG21\\/Understanding\\/"
            "orientation.html\"\n"
            "      }\n"
            "    ]\n"
            "  }\n"
            "]\n");
}

// In ids-only mode runRules prints one id per line, and the helper splits that output back into a
// vector.
TEST(RulesCommandTest, PreciseListsTheChecksOfPreciseModeToo) {
  const auto listed = [](bool precise) {
    cli::RulesOptions options;
    options.idsOnly = true;
    options.precise = precise;
    std::ostringstream out;
    EXPECT_EQ(cli::runRules(options, out), 0);
    std::vector<std::string> ids;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) ids.push_back(line);
    return ids;
  };
  const auto plain = listed(false);
  const auto precise = listed(true);
  // Precise mode adds exactly the six ids checked below: 21 + 6 = 27.
  EXPECT_EQ(plain.size(), 21u);
  ASSERT_EQ(precise.size(), 27u);
  for (const std::string id :
       {"A11Y.SWIFTUI.TAP_GESTURE_TRAIT", "A11Y.UIKIT.TAP_GESTURE_TRAIT",
        "A11Y.SWIFTUI.CONTROL_MISSING_LABEL", "A11Y.SWIFTUI.HIDDEN_CONTROL",
        "A11Y.SWIFTUI.GROUP_HIDES_CONTROLS", "A11Y.SWIFTUI.DYNAMIC_TYPE_CLAMP"}) {
    // Each precise-only check is missing from the plain list and listed exactly once in precise
    // mode.
    EXPECT_EQ(std::count(plain.begin(), plain.end(), id), 0) << id;
    EXPECT_EQ(std::count(precise.begin(), precise.end(), id), 1) << id;
  }
  // Sorted by id, the documented rules among them.
  EXPECT_TRUE(std::is_sorted(precise.begin(), precise.end()));
  // Every plain id appears exactly once in the precise list, so precise mode is a superset with no
  // duplicates.
  for (const std::string& id : plain) {
    EXPECT_EQ(std::count(precise.begin(), precise.end(), id), 1) << id;
  }
}

}  // namespace
}  // namespace kestrivane
