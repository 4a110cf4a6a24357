/*
 * Provides shared test helpers: running one rule over a parsed source, fixed paths set at build
 * time, temporary directories that remove themselves, whole-file reads, and a blocking run of the
 * kestrivane binary.
 */
#include "support/TestSupport.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "rules/framework/RuleContext.h"
#include "support/SpawnedKestrivane.h"

namespace kestrivane::testing {

std::vector<Finding> runRule(const RuleType& type, const std::string& source,
                             const std::string& filePath, AnalysisMode mode) {
  auto tree = syntax::SyntaxTree::parse(source);
  tree->aliasNames(mode.components);
  RuleContext context(filePath, tree->source(), mode);
  std::unique_ptr<Rule> rule = type.create();
  return rule->analyze(tree->root(), context);
}

std::filesystem::path fixturesDirectory() {
  return KESTRIVANE_FIXTURES;
}

std::filesystem::path sourceDirectory() {
  return KESTRIVANE_SOURCE_DIR;
}

std::filesystem::path kestrivaneBinary() {
  return KESTRIVANE_BINARY;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id plus a counter shared by all threads keeps the prefix distinct between
  // concurrent tests. mkdtemp then replaces the trailing XXXXXX inside the string itself and
  // creates the directory.
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("kestrivane-test-" + std::to_string(getpid()) +
                                                 "-" + std::to_string(counter++) + "-XXXXXX"))
          .string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Errors go into this code instead of being thrown, so cleanup never throws from a destructor.
  std::error_code ignored;
  // Tests may leave unreadable entries behind; make them removable first.
  for (auto it = std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // Each entry gains owner permissions when it is visited, before the iterator descends into it,
    // so remove_all can then open and delete everything.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(const std::string& relative,
                                     const std::string& contents) const {
  std::filesystem::path target = path_ / relative;
  std::filesystem::create_directories(target.parent_path());
  // Binary mode writes the contents unchanged and replaces any earlier file.
  std::ofstream out(target, std::ios::binary);
  out << contents;
  return target;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  // A file that cannot be opened yields an empty string.
  buffer << in.rdbuf();
  return buffer.str();
}

CommandResult runKestrivane(const std::vector<std::string>& arguments,
                            const std::filesystem::path& workingDirectory) {
  // wait() reaps the process, so the temporary's destructor has nothing left to kill.
  return SpawnedKestrivane(arguments, workingDirectory).wait();
}

}  // namespace kestrivane::testing
