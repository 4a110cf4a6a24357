#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shared/Finding.h"

namespace kestrivane::JUnitWriter {

// A JUnit report for the test tabs of GitLab, Jenkins and Azure: one suite, one test case per
// rule and file pair that has findings (class name the rule id, name the path relative to
// `workingDirectory`), with one <failure> per finding; each rule in `ruleIds` without findings
// is one passing test case, so the tab shows what was checked. "failures" counts the failing
// test cases.
std::string generate(const std::vector<Finding>& findings, const std::vector<std::string>& ruleIds,
                     const std::string& workingDirectory);

// "junit.xml", written atomically. Throws FileError.
void write(const std::vector<Finding>& findings, const std::vector<std::string>& ruleIds,
           const std::string& workingDirectory, const std::filesystem::path& path);

}  // namespace kestrivane::JUnitWriter
