/*
 * Lists the rule catalogue for the rules subcommand. The rule set for the chosen mode is narrowed
 * by framework and WCAG level, then printed as a JSON array, as bare IDs or as a readable table
 * with a summary. All three outputs are ordered by rule ID. CLI11 writes the option values into a
 * shared RulesOptions that the registered body copies when it runs, so parsing must finish before
 * the body is called.
 */
#include "cli/RulesCommand.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>

#include <CLI/CLI.hpp>

#include "rules/RuleLists.h"
#include "shared/JsonWriter.h"
#include "shared/Unicode.h"

namespace kestrivane::cli {
namespace {

std::string lowered(const std::string& text) {
  return unicode::toLower(text);
}

void sortById(std::vector<RuleType>& rules) {
  // A stable sort keeps rules with the same ID in the order they came in. The vectors are taken by
  // value, so callers' lists are not reordered.
  std::stable_sort(rules.begin(), rules.end(),
                   [](const RuleType& a, const RuleType& b) { return a.info().id < b.info().id; });
}

}  // namespace

std::vector<RuleType> filterRules(std::vector<RuleType> rules, const RulesOptions& options) {
  if (options.framework) {
    // Both filters compare lower-cased text, so "SwiftUI" and "AA" match. A value that names no
    // framework or level leaves the list unchanged.
    std::string framework = lowered(*options.framework);
    std::optional<Framework> wanted;
    if (framework == "swiftui") wanted = Framework::swiftui;
    if (framework == "uikit") wanted = Framework::uikit;
    if (wanted) {
      std::erase_if(rules, [&](const RuleType& type) { return type.info().framework != *wanted; });
    }
  }
  if (options.wcagLevel) {
    std::string level = lowered(*options.wcagLevel);
    std::optional<WCAGLevel> ceiling;
    if (level == "a") ceiling = WCAGLevel::a;
    if (level == "aa") ceiling = WCAGLevel::aa;
    if (level == "aaa") ceiling = WCAGLevel::aaa;
    if (ceiling) {
      // A rule stays if any of its references is at or below the ceiling, comparing the enum's
      // underlying values. A rule with no references is dropped whenever a level is given.
      // Example: with "aa", a rule citing one AAA and one A criterion stays.
      std::erase_if(rules, [&](const RuleType& type) {
        const auto& references = type.info().wcagReferences;
        return std::none_of(references.begin(), references.end(), [&](const WCAGReference* ref) {
          return static_cast<int>(ref->level) <= static_cast<int>(*ceiling);
        });
      });
    }
  }
  return rules;
}

std::string rulesTable(std::vector<RuleType> rules) {
  sortById(rules);
  std::ostringstream out;
  out << "Available Rules (" << rules.size() << ")\n";
  out << std::string(60, '=') << "\n\n";
  size_t swiftUI = 0;
  size_t uiKit = 0;
  // A set, so a criterion cited by several rules counts once in the summary.
  std::set<std::string> criteria;
  for (const auto& type : rules) {
    const RuleInfo& info = type.info();
    out << "[" << info.id << "]\n";
    out << "  Name: " << info.name << "\n";
    out << "  Severity: " << toText(info.severity) << "\n";
    out << "  Framework: " << toText(info.framework) << "\n";
    out << "  Category: " << toText(info.category) << "\n";
    if (!info.wcagReferences.empty()) {
      out << "  WCAG:\n";
      for (const auto* reference : info.wcagReferences) {
        out << "    - " << reference->formatted() << "\n";
      }
    }
    out << "\n";
    // Rules of any other framework are listed but counted in neither total.
    if (info.framework == Framework::swiftui) ++swiftUI;
    if (info.framework == Framework::uikit) ++uiKit;
    for (const auto* reference : info.wcagReferences) criteria.insert(reference->criterion);
  }
  out << "Summary\n";
  out << std::string(40, '-') << "\n";
  out << "SwiftUI rules: " << swiftUI << "\n";
  out << "UIKit rules: " << uiKit << "\n";
  out << "WCAG criteria covered: " << criteria.size() << "\n";
  return out.str();
}

std::string rulesJson(std::vector<RuleType> rules) {
  sortById(rules);
  auto array = JsonValue::array();
  for (const auto& type : rules) {
    const RuleInfo& info = type.info();
    auto rule = JsonValue::object();
    rule.set("id", info.id);
    rule.set("name", info.name);
    rule.set("description", info.description);
    rule.set("severity", toText(info.severity));
    rule.set("framework", toText(info.framework));
    rule.set("category", toText(info.category));
    // The "wcag" key is left out for rules without references, rather than written as an empty
    // array.
    if (!info.wcagReferences.empty()) {
      auto references = JsonValue::array();
      for (const auto* reference : info.wcagReferences) {
        auto entry = JsonValue::object();
        entry.set("criterion", reference->criterion);
        entry.set("level", toText(reference->level));
        entry.set("name", reference->successCriterion);
        entry.set("url", reference->url);
        references.push(std::move(entry));
      }
      rule.set("wcag", std::move(references));
    }
    array.push(std::move(rule));
  }
  try {
    return writeJson(array) + "\n";
  } catch (const std::exception&) {
    return "";
  }
}

int runRules(const RulesOptions& options, std::ostream& out) {
  auto rules = filterRules(rulesForMode(options.precise), options);

  // JSON takes precedence over --ids-only when both are given. The IDs branch sorts on its own
  // because it uses neither helper.
  if (options.json) {
    out << rulesJson(rules);
  } else if (options.idsOnly) {
    sortById(rules);
    for (const auto& type : rules) out << type.info().id << "\n";
  } else {
    out << rulesTable(rules);
  }
  return 0;
}

CLI::App* addRulesCommand(CLI::App& app, CommandDispatcher& dispatcher) {
  auto options = std::make_shared<RulesOptions>();
  auto* command = app.add_subcommand("rules", "List available rules with WCAG mapping");
  // These two options are bound to no variable, so count() can tell an absent option from an empty
  // one.
  auto* framework = command->add_option("--framework", "Filter by framework (swiftui, uikit)");
  auto* wcagLevel = command->add_option("--wcag-level", "Filter by WCAG level (a, aa, aaa)");
  command->add_flag("--ids-only", options->idsOnly, "Show only rule IDs");
  command->add_flag("--json", options->json, "Output as JSON");
  command->add_flag("--precise", options->precise,
                    "Also list the checks that run in precise mode only");
  dispatcher.add(command, [options, framework, wcagLevel] {
    // The optional fields are filled on a copy, leaving the shared object as CLI11 wrote it.
    RulesOptions parsed = *options;
    if (framework->count() > 0) parsed.framework = framework->as<std::string>();
    if (wcagLevel->count() > 0) parsed.wcagLevel = wcagLevel->as<std::string>();
    return runRules(parsed, std::cout);
  });
  return command;
}

}  // namespace kestrivane::cli
