#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "shared/Finding.h"

namespace kestrivane::GitHubAnnotations {

// GitHub Actions workflow commands, one line per finding:
// "::error file=PATH,line=L,col=C,endLine=L2,endColumn=C2,title=RULE_ID::MESSAGE"
// ("warning" for minor, "notice" for info). Paths are relative to `workingDirectory` (where
// Actions runs the step) when inside it; columns count UTF-16 code units as the annotations do.
// Each line ends with "\n"; empty without findings.
std::string generate(const std::vector<Finding>& findings, const std::string& workingDirectory);
void print(const std::vector<Finding>& findings, const std::string& workingDirectory,
           std::ostream& out);

// The escapes GitHub documents: "%", CR and LF in a message; also ":" and "," in a property.
std::string escapeData(std::string_view text);
std::string escapeProperty(std::string_view text);

}  // namespace kestrivane::GitHubAnnotations
