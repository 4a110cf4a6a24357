/*
 * Renders findings and the checked rules as JUnit XML. generate groups findings into test cases
 * keyed by rule id and relative path; the std::map orders the cases by rule id, then path. It also
 * works out which rules in ruleIds have no findings. Both counts fill the tests and failures
 * attributes before any case is written. Failing cases come first, then one passing case per clean
 * rule in sorted order.
 */
#include "report/JUnitWriter.h"

#include <algorithm>
#include <map>
#include <set>

#include <pugixml.hpp>

#include "report/ReportPaths.h"
#include "report/XmlText.h"
#include "shared/FileIO.h"

namespace kestrivane::JUnitWriter {

namespace {

void setText(pugi::xml_node node, const char* name, const std::string& value) {
  node.append_attribute(name) = xmlSafe(value).c_str();
}

}  // namespace

std::string generate(const std::vector<Finding>& findings, const std::vector<std::string>& ruleIds,
                     const std::string& workingDirectory) {
  // (rule id, path) -> findings, in finding order within each case.
  std::map<std::pair<std::string, std::string>, std::vector<const Finding*>> cases;
  for (const Finding& finding : findings) {
    // The pointers refer into `findings`, which stays alive and unchanged for the rest of this
    // call.
    cases[{finding.id(),
           ReportPaths::forWorkingDirectory(finding.location().file, workingDirectory)}]
        .push_back(&finding);
  }
  std::set<std::string> rulesWithFindings;
  for (const Finding& finding : findings) rulesWithFindings.insert(finding.id());
  std::vector<std::string> passingRules;
  // Copying into a std::set drops duplicate ids and sorts them, so a rule listed twice gives one
  // passing case.
  for (const std::string& id : std::set<std::string>(ruleIds.begin(), ruleIds.end())) {
    if (!rulesWithFindings.contains(id)) passingRules.push_back(id);
  }

  // E.g. rule A with findings in two files, rule B in one, and ruleIds {A, B, C}: 3 failing cases
  // plus C passing, so tests is 4 and failures is 3.
  const auto tests =
      static_cast<long long>(cases.size()) + static_cast<long long>(passingRules.size());
  // Failures count failing test cases, as JUnit counts them; each case lists its findings.
  const auto failures = static_cast<long long>(cases.size());
  pugi::xml_document document;
  pugi::xml_node suites = document.append_child("testsuites");
  suites.append_attribute("name") = "kestrivane";
  suites.append_attribute("tests") = tests;
  suites.append_attribute("failures") = failures;
  suites.append_attribute("errors") = 0;
  pugi::xml_node suite = suites.append_child("testsuite");
  suite.append_attribute("name") = "kestrivane";
  suite.append_attribute("tests") = tests;
  suite.append_attribute("failures") = failures;
  suite.append_attribute("errors") = 0;
  suite.append_attribute("skipped") = 0;

  for (const auto& [key, caseFindings] : cases) {
    pugi::xml_node testCase = suite.append_child("testcase");
    setText(testCase, "classname", key.first);
    setText(testCase, "name", key.second);
    setText(testCase, "file", key.second);
    // One <failure> per test case, as Jenkins and GitLab read them: the message names the
    // finding (or how many there are), the text lists each one with its place and fix.
    const Finding& first = *caseFindings.front();
    Severity mostSevere = first.severity();
    std::string text;
    for (const Finding* finding : caseFindings) {
      const Location& location = finding->location();
      // std::min keeps the smallest Severity value among the case's findings, and that value
      // becomes the failure type.
      mostSevere = std::min(mostSevere, finding->severity());
      if (!text.empty()) text += "\n\n";
      text += key.second + ":" + std::to_string(location.startLine) + ":" +
              std::to_string(location.startColumn) + ": " + finding->description() +
              "\nFix: " + finding->fix().suggestion;
    }
    // Only the first finding's title is used, e.g. "Missing label (3 findings)" for three.
    std::string message = first.title();
    if (caseFindings.size() > 1) {
      message += " (" + std::to_string(caseFindings.size()) + " findings)";
    }
    pugi::xml_node failure = testCase.append_child("failure");
    setText(failure, "message", message);
    setText(failure, "type", std::string(toText(mostSevere)));
    failure.text().set(xmlSafe(text).c_str());
  }
  for (const std::string& id : passingRules) {
    pugi::xml_node testCase = suite.append_child("testcase");
    setText(testCase, "classname", id);
    setText(testCase, "name", "no findings");
  }

  return xmlReportText(document);
}

void write(const std::vector<Finding>& findings, const std::vector<std::string>& ruleIds,
           const std::string& workingDirectory, const std::filesystem::path& path) {
  writeFileAtomically(path, generate(findings, ruleIds, workingDirectory));
}

}  // namespace kestrivane::JUnitWriter
