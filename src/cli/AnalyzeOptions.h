#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrivane::cli {

// The options of `kestrivane analyze`, as parsed.
struct AnalyzeOptions {
  std::string path = ".";
  std::string output = "./kestrivane-reports";
  std::vector<std::string> format{"json"};
  std::string failOn = "blocker";
  std::optional<std::string> baseline;
  std::optional<std::string> config;
  std::optional<std::string> preset;
  bool offline = false;
  bool relativePaths = false;
  bool verbose = false;
  std::optional<int64_t> jobs;
  std::vector<std::string> exclude;
  std::vector<std::string> include;
  std::optional<std::string> cacheDir;
  bool noCache = false;
  bool clearCache = false;
  bool precise = false;
  // Files named after the options (a pre-commit hook passes the staged ones): only those of
  // the walk's files are analysed. Each must be a file inside --path (namedFileErrors).
  std::vector<std::string> files;
};

}  // namespace kestrivane::cli
