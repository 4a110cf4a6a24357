#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestrivane {

// Converts our columns (1-based, counted in UTF-8 bytes) into the 1-based UTF-16 code unit
// columns that SARIF consumers count by default. Each source file is read once, on first
// use; a file that cannot be read keeps its byte columns.
class Utf16Columns {
 public:
  // The UTF-16 column of byte column `byteColumn` on line `line` of `file` (an absolute path).
  int64_t convert(const std::string& file, int64_t line, int64_t byteColumn);

  // The same on one line's text; bytes beyond the text count one unit each.
  static int64_t convertOnLine(std::string_view lineText, int64_t byteColumn);

 private:
  struct SourceLines {
    std::string text;
    std::vector<size_t> lineStarts;  // byte offset of each line; LF, CR and CR LF end a line
  };
  const SourceLines* linesOf(const std::string& file);

  std::map<std::string, SourceLines> files_;
};

}  // namespace kestrivane
