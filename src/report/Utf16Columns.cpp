/*
 * Converts byte columns to UTF-16 columns. linesOf reads a file once and caches its text with its
 * line start offsets, convert slices out the requested line, and convertOnLine counts code units
 * along that slice. Empty or unreadable files are cached as empty, and convert then returns the
 * byte column unchanged.
 */
#include "report/Utf16Columns.h"

#include <exception>

#include "shared/FileIO.h"

namespace kestrivane {

namespace {

// The number of bytes of the UTF-8 sequence that starts with `lead`; a stray byte counts one.
size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // Leads 0xF5 and above count as one byte, as do continuation bytes, 0xC0 and 0xC1; continuation
  // bytes are never checked.
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

}  // namespace

int64_t Utf16Columns::convertOnLine(std::string_view lineText, int64_t byteColumn) {
  if (byteColumn < 1) return byteColumn;
  const size_t bytes = static_cast<size_t>(byteColumn - 1);
  int64_t units = 0;
  size_t at = 0;
  while (at < bytes && at < lineText.size()) {
    const size_t length = sequenceLength(static_cast<unsigned char>(lineText[at]));
    // A character outside the Basic Multilingual Plane takes a surrogate pair.
    units += length == 4 ? 2 : 1;
    at += length;
  }
  // Example: on "é=" (C3 A9 3D), byte column 3 walks one 2-byte sequence for 1 unit and returns 2,
  // and a 4-byte character followed by byte column 5 returns 3. Past the text, each missing byte
  // adds one unit.
  if (bytes > at) units += static_cast<int64_t>(bytes - at);
  return units + 1;
}

const Utf16Columns::SourceLines* Utf16Columns::linesOf(const std::string& file) {
  auto found = files_.find(file);
  // An empty cached text, from an unreadable or empty file, yields nullptr on every later call
  // without rereading the file.
  if (found != files_.end()) return found->second.text.empty() ? nullptr : &found->second;
  SourceLines lines;
  try {
    lines.text = readWholeFile(file);
  } catch (const std::exception&) {
    // Unreadable (moved, or a finding from another machine's baseline): byte columns stay.
  }
  lines.lineStarts.push_back(0);
  const std::string& text = lines.text;
  for (size_t i = 0; i < text.size(); ++i) {
    // CR LF is consumed as one break, so "a\r\nb" gets starts 0 and 3; a final line break adds a
    // start at text.size().
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\n' || text[i] == '\r') lines.lineStarts.push_back(i + 1);
  }
  auto [it, inserted] = files_.emplace(file, std::move(lines));
  (void)inserted;
  return it->second.text.empty() ? nullptr : &it->second;
}

int64_t Utf16Columns::convert(const std::string& file, int64_t line, int64_t byteColumn) {
  const SourceLines* lines = linesOf(file);
  // A line past the last recorded start falls back to the byte column.
  if (lines == nullptr || line < 1 || static_cast<size_t>(line) > lines->lineStarts.size()) {
    return byteColumn;
  }
  const size_t start = lines->lineStarts[static_cast<size_t>(line - 1)];
  const size_t end = static_cast<size_t>(line) < lines->lineStarts.size()
                         ? lines->lineStarts[static_cast<size_t>(line)]
                         : lines->text.size();
  return convertOnLine(std::string_view(lines->text).substr(start, end - start), byteColumn);
}

}  // namespace kestrivane
