#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "rules/framework/Rule.h"
#include "shared/Finding.h"
#include "syntax/SyntaxTree.h"

namespace kestrivane::testing {

// Parses `source` as the file "Test.swift" and runs one rule over it through the real
// parse + rule path, in the given mode (the default mode unless told).
std::vector<Finding> runRule(const RuleType& type, const std::string& source,
                             const std::string& filePath = "Test.swift", AnalysisMode mode = {});

template <typename RuleT>
std::vector<Finding> runRule(const std::string& source,
                             const std::string& filePath = "Test.swift") {
  return runRule(RuleType::of<RuleT>(), source, filePath);
}

// The same in precise mode.
template <typename RuleT>
std::vector<Finding> runRulePrecise(const std::string& source,
                                    const std::string& filePath = "Test.swift") {
  return runRule(RuleType::of<RuleT>(), source, filePath, AnalysisMode{.precise = true});
}

// A fresh, empty temporary directory removed when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes `contents` to `relative` below the directory, creating parent directories.
  std::filesystem::path write(const std::string& relative, const std::string& contents) const;

 private:
  std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);

// tests/fixtures in the source tree.
std::filesystem::path fixturesDirectory();
// The source tree's root.
std::filesystem::path sourceDirectory();
// The kestrivane binary under test.
std::filesystem::path kestrivaneBinary();

// Result of running the real kestrivane binary.
struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the kestrivane binary with `arguments` in `workingDirectory` (no shell involved).
CommandResult runKestrivane(const std::vector<std::string>& arguments,
                            const std::filesystem::path& workingDirectory);

}  // namespace kestrivane::testing
