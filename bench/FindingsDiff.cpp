// Runs every built-in rule over the .swift files of the given directories twice, once on
// tree-sitter's lowered tree and once on the native parser's tree, and compares the findings
// (rule, start and end position, title). Prints the totals, the differences per rule and one
// line per differing finding.
// Usage: FindingsDiff [--limit N] DIR...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Suppression.h"
#include "rules/RuleLists.h"
#include "rules/RuleRegistry.h"
#include "rules/RuleRunner.h"
#include "syntax/NativeParser.h"
#include "syntax/SyntaxTree.h"
#include "syntax/oracle/TreeSitterOracle.h"

using namespace kestrivane;
namespace fs = std::filesystem;

namespace {

using Key = std::tuple<std::string, int64_t, int64_t, int64_t, int64_t, std::string>;

// Turns a tree's findings into sorted keys. A tree with severe syntax issues yields no keys, so
// the diff cannot tell it apart from a clean file; main counts those trees separately.
std::vector<Key> findingsOf(const syntax::SyntaxTree& tree, const std::string& path,
                            const RuleRegistry& registry) {
  if (tree.hasSevereSyntaxIssues()) return {};
  RuleContext context(path, tree.source());
  auto findings = runRules(registry.createRules(), tree.root(), context);
  // Suppression comments in the source are applied before keying, so a suppressed finding never
  // shows as a difference.
  findings = SuppressionFilter(SuppressionParser::parse(tree.source())).filter(std::move(findings));
  std::vector<Key> keys;
  for (const Finding& f : findings) {
    const Location& l = f.location();
    keys.emplace_back(f.id(), l.startLine, l.startColumn, l.endLine, l.endColumn, f.title());
  }
  // std::set_difference in main needs sorted input. Duplicate keys are kept: if one side has a key
  // twice and the other once, one copy counts as a difference.
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace

int main(int argc, char** argv) {
  // By default at most 60 difference lines are printed.
  size_t limit = 60;
  std::vector<fs::path> roots;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A trailing "--limit" with no value falls through and is taken as a directory.
    if (arg == "--limit" && i + 1 < argc) {
      limit = std::stoul(argv[++i]);
    } else {
      roots.emplace_back(arg);
    }
  }
  if (roots.empty()) {
    std::fprintf(stderr, "usage: FindingsDiff [--limit N] DIR...\n");
    // 64 is the conventional usage-error exit status.
    return 64;
  }
  RuleRegistry registry;
  SwiftUIRules::registerAll(registry);
  UIKitRules::registerAll(registry);

  std::vector<fs::path> files;
  for (const fs::path& root : roots) {
    std::error_code error;
    // An error while walking a root stops that root's walk without a message. Files found before
    // it are kept.
    for (auto it = fs::recursive_directory_iterator(root, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      if (it->is_regular_file() && it->path().extension() == ".swift") files.push_back(it->path());
    }
  }
  // Sorting makes the order of the output the same from run to run.
  std::sort(files.begin(), files.end());
  size_t loweredTotal = 0;
  size_t nativeTotal = 0;
  size_t skippedLowered = 0;
  size_t skippedNative = 0;
  std::map<std::string, std::pair<size_t, size_t>> perRule;  // only tree-sitter, only native
  std::vector<std::string> lines;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    auto lowered = syntax::parseWithOracle(text);
    auto native = syntax::parseNative(text);
    // The bool adds 1 for a damaged tree and 0 otherwise.
    skippedLowered += lowered->hasSevereSyntaxIssues();
    skippedNative += native->hasSevereSyntaxIssues();
    std::vector<Key> a = findingsOf(*lowered, file.string(), registry);
    std::vector<Key> b = findingsOf(*native, file.string(), registry);
    loweredTotal += a.size();
    nativeTotal += b.size();
    std::vector<Key> onlyA;
    std::vector<Key> onlyB;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
    // A line reads "- rule file:line:column title". The end position is part of the key but is not
    // printed, so two different lines can read the same.
    auto describe = [&](char side, const Key& k) {
      return std::string(1, side) + " " + std::get<0>(k) + " " + file.string() + ":" +
             std::to_string(std::get<1>(k)) + ":" + std::to_string(std::get<2>(k)) + " " +
             std::get<5>(k);
    };
    for (const Key& k : onlyA) {
      // first counts tree-sitter-only findings and second native-only ones. The map lists rules in
      // alphabetical order.
      ++perRule[std::get<0>(k)].first;
      lines.push_back(describe('-', k));
    }
    for (const Key& k : onlyB) {
      ++perRule[std::get<0>(k)].second;
      lines.push_back(describe('+', k));
    }
  }
  std::printf("files: %zu; skipped as severely damaged: tree-sitter %zu, native %zu\n",
              files.size(), skippedLowered, skippedNative);
  std::printf("findings: tree-sitter %zu, native %zu\n", loweredTotal, nativeTotal);
  std::printf("\n%-44s %14s %12s\n", "rule", "only t-sitter", "only native");
  for (const auto& [rule, counts] : perRule) {
    std::printf("%-44s %14zu %12zu\n", rule.c_str(), counts.first, counts.second);
  }
  std::printf("\ndifferences (- only tree-sitter, + only native):\n");
  // With --limit 0 no lines print, only the "... N more" count.
  for (size_t i = 0; i < lines.size() && i < limit; ++i) std::printf("%s\n", lines[i].c_str());
  if (lines.size() > limit) std::printf("... %zu more\n", lines.size() - limit);
  return 0;
}
