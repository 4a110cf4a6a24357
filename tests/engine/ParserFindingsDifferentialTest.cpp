// The whole analysis (every rule, default and precise mode, suppression comments) runs once on
// the native parser's trees and once on tree-sitter's lowered trees, over the real-code corpus,
// a generated corpus and the example app. Both must give the same findings, apart from the
// differences reviewed in parser-differences.txt, each with the reason the native tree is right.
#include <algorithm>
#include <charconv>
#include <compare>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/KestrivaneAnalyzer.h"
#include "rules/RuleLists.h"
#include "support/TestSupport.h"
#include "syntax/oracle/TreeSitterOracle.h"

namespace kestrivane {
namespace {

namespace fs = std::filesystem;

const std::string kReviewedFile = "tests/engine/parser-differences.txt";
const std::vector<std::string> kCorpora{"real-corpus", "generated-corpus", "examples"};

// A finding only one parser's analysis gives. Written as one line of the reviewed file:
// `+ precise Module00/File0001.swift 12:9 A11Y.SWIFTUI.X -- reason`, `+` when only the native
// parser's analysis has it, `-` when only tree-sitter's does.
struct Difference {
  char side = '+';
  std::string mode;  // "default" or "precise"
  std::string file;  // relative to the corpus root
  int64_t line = 0;
  int64_t column = 0;
  std::string rule;
  std::string note;  // the reason when reviewed, the finding's title when found; not compared

  auto key() const { return std::tie(file, line, column, rule, mode, side); }
  bool operator<(const Difference& other) const { return key() < other.key(); }
  bool operator==(const Difference& other) const { return key() == other.key(); }

  std::string text() const {
    return std::string(1, side) + " " + mode + " " + file + " " + std::to_string(line) + ":" +
           std::to_string(column) + " " + rule + " -- " + note;
  }
};

std::optional<int64_t> number(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads one entry; the file name may hold spaces, so it is what lies between the mode and the
// last two words.
std::optional<Difference> parseEntry(const std::string& line) {
  const size_t reasonAt = line.find(" -- ");
  if (line.size() < 4 || (line[0] != '+' && line[0] != '-') || line[1] != ' ' ||
      reasonAt == std::string::npos || reasonAt + 4 == line.size()) {
    return std::nullopt;
  }
  Difference entry;
  entry.side = line[0];
  entry.note = line.substr(reasonAt + 4);
  const std::string head = line.substr(2, reasonAt - 2);
  const size_t modeEnd = head.find(' ');
  const size_t ruleAt = head.rfind(' ');
  const size_t positionAt = ruleAt == std::string::npos ? ruleAt : head.rfind(' ', ruleAt - 1);
  if (positionAt == std::string::npos || positionAt <= modeEnd) return std::nullopt;
  entry.mode = head.substr(0, modeEnd);
  entry.file = head.substr(modeEnd + 1, positionAt - modeEnd - 1);
  entry.rule = head.substr(ruleAt + 1);
  const std::string position = head.substr(positionAt + 1, ruleAt - positionAt - 1);
  const size_t colon = position.find(':');
  const auto lineNumber = number(std::string_view(position).substr(0, colon));
  const auto column = colon == std::string::npos
                          ? std::nullopt
                          : number(std::string_view(position).substr(colon + 1));
  if ((entry.mode != "default" && entry.mode != "precise") || !lineNumber || !column ||
      entry.rule.empty()) {
    return std::nullopt;
  }
  entry.line = *lineNumber;
  entry.column = *column;
  return entry;
}

// The reviewed differences of each corpus: the entries below its `[name]` line.
std::map<std::string, std::vector<Difference>> readReviewedDifferences() {
  std::ifstream in(testing::sourceDirectory() / kReviewedFile);
  EXPECT_TRUE(in) << "cannot read " << kReviewedFile;
  std::map<std::string, std::vector<Difference>> sections;
  std::string section;
  std::string line;
  for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      if (std::find(kCorpora.begin(), kCorpora.end(), section) == kCorpora.end()) {
        ADD_FAILURE() << kReviewedFile << ":" << lineNumber << ": no corpus named " << line;
      }
      continue;
    }
    const auto entry = parseEntry(line);
    if (!entry || section.empty()) {
      ADD_FAILURE() << kReviewedFile << ":" << lineNumber << ": not a difference under a "
                    << "[corpus] line (SIDE MODE FILE LINE:COLUMN RULE -- REASON): " << line;
      continue;
    }
    sections[section].push_back(*entry);
  }
  return sections;
}

std::vector<std::string> swiftFilesUnder(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().extension() == ".swift") {
      files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Without a time bound: a loaded machine must not turn a slow parse into a skipped file.
std::unique_ptr<syntax::SyntaxTree> parseWithTreeSitter(std::string source) {
  return syntax::parseWithOracle(std::move(source), /*timeoutMicros=*/0);
}

std::vector<Finding> analyze(const fs::path& root, const std::vector<std::string>& files,
                             bool precise, SourceParser parser) {
  RuleRegistry registry;
  SwiftUIRules::registerAll(registry);
  UIKitRules::registerAll(registry);
  AnalysisConfig config;
  // tree-sitter's trees of a few long files now and then come out damaged when two threads
  // parse at once (skipped as badly broken, their findings missing); one thread keeps the
  // oracle's side the same on every run.
  config.maxConcurrency = parser == &syntax::SyntaxTree::parse ? 2 : 1;
  config.cacheConfig = CacheConfig::disabled();
  config.mode.precise = precise;
  config.discoveredFiles = files;
  config.parser = parser;
  return KestrivaneAnalyzer(registry).analyze(root.string(), config).findings;
}

// Everything a finding says but the time it was made.
bool sameFinding(const Finding& a, const Finding& b) {
  return a.id() == b.id() && a.title() == b.title() && a.description() == b.description() &&
         a.severity() == b.severity() && a.confidence() == b.confidence() &&
         a.category() == b.category() && a.platform() == b.platform() &&
         a.framework() == b.framework() && a.location() == b.location() &&
         a.evidence() == b.evidence() && a.fix() == b.fix() && a.fingerprint() == b.fingerprint();
}

// The findings of `ours` that `theirs` lacks, one for one, as differences on `side`.
void addUnmatched(const std::vector<Finding>& ours, const std::vector<Finding>& theirs, char side,
                  const std::string& mode, const fs::path& root, std::vector<Difference>& out) {
  std::multimap<std::tuple<std::string, int64_t, int64_t>, const Finding*> unmatched;
  for (const Finding& finding : theirs) {
    const Location& at = finding.location();
    unmatched.emplace(std::tuple(at.file, at.startLine, at.startColumn), &finding);
  }
  for (const Finding& finding : ours) {
    const Location& at = finding.location();
    auto [first, last] = unmatched.equal_range({at.file, at.startLine, at.startColumn});
    const auto match = std::find_if(first, last, [&](const auto& candidate) {
      return sameFinding(finding, *candidate.second);
    });
    if (match != last) {
      unmatched.erase(match);
      continue;
    }
    out.push_back({side, mode, fs::path(at.file).lexically_relative(root).generic_string(),
                   at.startLine, at.startColumn, finding.id(), "? \"" + finding.title() + "\""});
  }
}

std::vector<Difference> findingDifferences(const fs::path& root) {
  const std::vector<std::string> files = swiftFilesUnder(root);
  std::vector<Difference> differences;
  for (const bool precise : {false, true}) {
    const std::string mode = precise ? "precise" : "default";
    const auto native = analyze(root, files, precise, &syntax::SyntaxTree::parse);
    const auto treeSitter = analyze(root, files, precise, &parseWithTreeSitter);
    addUnmatched(native, treeSitter, '+', mode, root, differences);
    addUnmatched(treeSitter, native, '-', mode, root, differences);
  }
  std::sort(differences.begin(), differences.end());
  return differences;
}

std::string listed(const std::vector<Difference>& differences) {
  std::string text;
  for (const Difference& difference : differences) text += difference.text() + "\n";
  return text;
}

// Fails, with both lists printed ready to paste, unless the findings of `root` differ exactly
// as the reviewed file's `[corpus]` section says.
void expectReviewedDifferences(const std::string& corpus, const fs::path& root) {
  std::vector<Difference> reviewed = readReviewedDifferences()[corpus];
  std::sort(reviewed.begin(), reviewed.end());
  const std::vector<Difference> found = findingDifferences(root);
  std::vector<Difference> unreviewed;
  std::vector<Difference> gone;
  std::set_difference(found.begin(), found.end(), reviewed.begin(), reviewed.end(),
                      std::back_inserter(unreviewed));
  std::set_difference(reviewed.begin(), reviewed.end(), found.begin(), found.end(),
                      std::back_inserter(gone));
  EXPECT_TRUE(unreviewed.empty())
      << unreviewed.size() << " difference(s) between the parsers' findings not in [" << corpus
      << "] of " << kReviewedFile << ". Read the Swift code of each: where the native tree is "
      << "right, add the line with the reason in place of the finding's title; where it is "
      << "wrong, fix the native parser.\n"
      << listed(unreviewed);
  EXPECT_TRUE(gone.empty()) << gone.size() << " difference(s) listed in [" << corpus << "] of "
                            << kReviewedFile << " no longer occur; remove them:\n"
                            << listed(gone);
}

TEST(ParserFindingsDifferentialTest, RealCodeCorpus) {
  const fs::path root = testing::sourceDirectory() / "bench/real-corpus";
  ASSERT_TRUE(fs::is_directory(root) && !swiftFilesUnder(root).empty())
      << "The real-code corpus is missing from " << root.string()
      << ": run scripts/bootstrap.sh --tests (scripts/test.sh does), which fetches it.";
  expectReviewedDifferences("real-corpus", root);
}

TEST(ParserFindingsDifferentialTest, GeneratedCorpus) {
  const fs::path root = KESTRIVANE_GENERATED_CORPUS;
  ASSERT_TRUE(fs::is_directory(root)) << "The build generates the corpus at " << root.string();
  expectReviewedDifferences("generated-corpus", root);
}

TEST(ParserFindingsDifferentialTest, ExampleApp) {
  expectReviewedDifferences("examples", testing::sourceDirectory() / "examples");
}

}  // namespace
}  // namespace kestrivane
