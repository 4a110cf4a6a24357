#include "rules/framework/RuleRunner.h"

#include <gtest/gtest.h>

#include "rules/project/ProjectFacts.h"
#include "support/EngineTestRules.h"

namespace kestrivane {
namespace {

using testing::AskingRule;
using testing::CallRule;
using testing::QuietRule;
using testing::StatefulRule;

std::vector<std::unique_ptr<Rule>> freshRules() {
  std::vector<std::unique_ptr<Rule>> rules;
  rules.push_back(std::make_unique<StatefulRule>());
  rules.push_back(std::make_unique<QuietRule>());
  rules.push_back(std::make_unique<CallRule>());
  return rules;
}

TEST(RuleRunnerTest, OneSharedWalkEqualsEachRuleAnalyzingAlone) {
  const std::vector<std::string> sources{
      "",
      "let x = 1\n",
      "struct V: View {\n  var body: some View {\n    Button(\"Save\") { save(a, \"b\") }\n"
      "      .font(.system(size: 12))\n  }\n}\n",
      "foo(bar(baz(\"q\")), \"r\")\nlet s = \"\\(name) text\"\n",
      "func broken( {\n  call(\"x\"\n",
  };
  for (const auto& source : sources) {
    auto tree = syntax::SyntaxTree::parse(source);
    const RuleContext context("/p/A.swift", tree->source());

    std::vector<Finding> oneByOne;
    for (auto& rule : freshRules()) {
      auto own = rule->analyze(tree->root(), context);
      oneByOne.insert(oneByOne.end(), own.begin(), own.end());
    }
    const auto shared = runRules(freshRules(), tree->root(), context);

    ASSERT_EQ(shared.size(), oneByOne.size()) << source;
    for (size_t i = 0; i < shared.size(); ++i) {
      EXPECT_EQ(shared[i].id(), oneByOne[i].id()) << source;
      EXPECT_EQ(shared[i].title(), oneByOne[i].title()) << source;
      EXPECT_EQ(shared[i].location(), oneByOne[i].location()) << source;
      EXPECT_EQ(shared[i].fingerprint(), oneByOne[i].fingerprint()) << source;
    }
  }
}

TEST(RuleRunnerTest, FindingsComeInRuleListOrder) {
  auto tree = syntax::SyntaxTree::parse("a(\"x\")\nb()\n");
  const RuleContext context("/p/A.swift", tree->source());
  const auto findings = runRules(freshRules(), tree->root(), context);
  std::vector<std::string> ids;
  for (const auto& finding : findings) ids.push_back(finding.id() + " " + finding.title());
  // Stateful: the string literal (after one reference), then the file after all three;
  // then the two calls.
  EXPECT_EQ(ids, (std::vector<std::string>{"A11Y.TEST.STATEFUL refs 1", "A11Y.TEST.STATEFUL refs 2",
                                           "A11Y.TEST.CALL Call", "A11Y.TEST.CALL Call"}));
}

// A rule's findings are kept apart, with whether that rule asked for the project table: only
// in precise mode, and only the rule that asked.
TEST(RuleRunnerTest, NotesWhichRuleAskedForTheProjectTable) {
  struct Case {
    const char* name;
    std::string source;
    bool precise;
    std::vector<bool> asked;  // Stateful, Asking, Quiet, Call
  };
  const std::vector<Case> cases{
      {"precise, a call", "a(\"x\")\nb()\n", true, {false, true, false, false}},
      {"precise, nothing to ask about", "let s = \"x\"\n", true, {false, false, false, false}},
      {"default mode", "a(\"x\")\n", false, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    auto tree = syntax::SyntaxTree::parse(c.source);
    const RuleContext context("/p/A.swift", tree->source(), AnalysisMode{.precise = c.precise});
    std::vector<std::unique_ptr<Rule>> rules = freshRules();
    rules.insert(rules.begin() + 1, std::make_unique<AskingRule>());
    const auto separate = runRulesSeparately(rules, tree->root(), context);
    ASSERT_EQ(separate.size(), 4u) << c.name;
    std::vector<bool> asked;
    for (const auto& rule : separate) asked.push_back(rule.consultedProjectFacts);
    EXPECT_EQ(asked, c.asked) << c.name;

    std::vector<std::unique_ptr<Rule>> alone = freshRules();
    alone.insert(alone.begin() + 1, std::make_unique<AskingRule>());
    for (size_t i = 0; i < alone.size(); ++i) {
      const auto own = alone[i]->analyze(tree->root(), context);
      ASSERT_EQ(separate[i].findings.size(), own.size()) << c.name << " rule " << i;
      for (size_t k = 0; k < own.size(); ++k) {
        EXPECT_EQ(separate[i].findings[k].fingerprint(), own[k].fingerprint()) << c.name;
      }
    }
  }
}

// While the table is still to come, a rule that asked is called no more: it runs again once the
// table is merged. The other rules see the whole file.
TEST(RuleRunnerTest, ARuleThatAskedIsLeftAloneWhileTheTableIsToCome) {
  auto tree = syntax::SyntaxTree::parse("a(\"x\")\nb()\nc()\n");
  for (const bool toCome : {false, true}) {
    const RuleContext context("/p/A.swift", tree->source(), AnalysisMode{.precise = true}, nullptr,
                              toCome);
    std::vector<std::unique_ptr<Rule>> rules = freshRules();
    rules.insert(rules.begin() + 1, std::make_unique<AskingRule>());
    const auto separate = runRulesSeparately(rules, tree->root(), context);
    EXPECT_TRUE(separate[1].consultedProjectFacts);
    EXPECT_EQ(separate[1].findings.size(), toCome ? 1u : 3u);
    EXPECT_EQ(separate[0].findings.size(), 2u);  // Stateful: the literal and the file
    EXPECT_EQ(separate[3].findings.size(), 3u);  // Call: every call
  }
}

// A finding whose question names only what the rule copied out of the file waits with it
// while the table is to come, and the rule does not count as asking; with a table at hand
// the question is answered at once. Either way the table drops the same findings.
TEST(RuleRunnerTest, AConditionWaitsWithItsFindingWhileTheTableIsToCome) {
  auto tree = syntax::SyntaxTree::parse("Row()\nfetch()\nCard()\n");
  rules::FileFacts declared;
  declared.add(rules::FactKind::typeDeclared, "Row");
  declared.add(rules::FactKind::typeDeclared, "Card");
  declared.settle();
  const rules::ProjectFacts table = rules::ProjectFacts::merge({declared});
  auto lines = [](const std::vector<Finding>& findings) {
    std::vector<int64_t> at;
    for (const Finding& finding : findings) at.push_back(finding.location().startLine);
    return at;
  };
  auto run = [&](const rules::ProjectFacts* facts, bool toCome) {
    const RuleContext context("/p/A.swift", tree->source(), AnalysisMode{.precise = true}, facts,
                              toCome);
    std::vector<std::unique_ptr<Rule>> rules;
    rules.push_back(std::make_unique<CallRule>());
    rules.push_back(std::make_unique<testing::ConditionalRule>());
    return runRulesSeparately(rules, tree->root(), context);
  };

  auto waiting = run(nullptr, true);
  EXPECT_FALSE(waiting[1].consultedProjectFacts);
  EXPECT_EQ(lines(waiting[1].findings), (std::vector<int64_t>{1, 2, 3}));
  ASSERT_EQ(waiting[1].conditions.size(), 3u);
  EXPECT_TRUE(waiting[0].conditions.empty());  // a rule that reports plainly has none

  std::vector<ProjectCondition> conditions;
  const std::vector<Finding> all = joined(std::move(waiting), &conditions);
  ASSERT_EQ(conditions.size(), all.size());
  const std::vector<Finding> held = settled(all, conditions, table);
  EXPECT_EQ(lines(held), (std::vector<int64_t>{1, 2, 3, 2}));  // CallRule's three, then fetch()

  const auto atOnce = run(&table, false);
  EXPECT_TRUE(atOnce[1].consultedProjectFacts);
  EXPECT_TRUE(atOnce[1].conditions.empty());
  EXPECT_EQ(lines(atOnce[1].findings), (std::vector<int64_t>{2}));
  EXPECT_EQ(lines(run(nullptr, false)[1].findings), (std::vector<int64_t>{1, 2, 3}));
}

}  // namespace
}  // namespace kestrivane
