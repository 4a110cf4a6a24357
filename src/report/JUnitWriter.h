#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shared/Finding.h"

namespace kestrivane::JUnitWriter {

// A JUnit report for the test tabs of GitLab, Jenkins and Azure: one suite, one test case per
// rule and file pair that has findings (class name the rule id, name the path relative to
// `workingDirectory`), with exactly one <failure>: its message the finding's title (with the
// number of findings when there are several), its type the most severe severity, its text
// every finding's "path:line:column: description" and "Fix: ..." lines, in finding order.
// Each rule in `ruleIds` without findings is one passing test case, so the tab shows what was
// checked. "failures" counts the failing test cases.
std::string generate(const std::vector<Finding>& findings, const std::vector<std::string>& ruleIds,
                     const std::string& workingDirectory);

// "junit.xml", written atomically. Throws FileError.
void write(const std::vector<Finding>& findings, const std::vector<std::string>& ruleIds,
           const std::string& workingDirectory, const std::filesystem::path& path);

}  // namespace kestrivane::JUnitWriter
