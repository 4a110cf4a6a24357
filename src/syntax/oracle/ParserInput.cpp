/*
 * Finds Swift #if, #elseif, #else and #endif lines and blanks them, along with every comment, out
 * of a copy of the source. prepareParserInput runs one DirectiveScanner. run walks the bytes and
 * passes everything not at a line start to skipToken, which steps over comments and strings so
 * that directive words inside them are never matched. Blanking turns bytes into spaces, so every
 * offset is kept. If nothing is found, text is left as constructed.
 */
#include "syntax/oracle/ParserInput.h"

namespace kestrivane::syntax {

namespace {

// Bytes at or above 0x80 count too, so a directive word followed by a non-ASCII byte is not a
// match.
bool isIdentifierByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool isDirectiveAt(std::string_view s, size_t i) {
  static constexpr std::string_view kWords[] = {"#if", "#elseif", "#else", "#endif"};
  for (std::string_view word : kWords) {
    // The word must end at the input end or at a non-identifier byte: "#iffy" fails, and "#else"
    // fails on "#elseif" because 'i' follows.
    if (s.compare(i, word.size(), word) == 0 &&
        (i + word.size() == s.size() || !isIdentifierByte(s[i + word.size()]))) {
      return true;
    }
  }
  return false;
}

// A small Swift lexer that only knows what can hide a directive word: comments and strings.
class DirectiveScanner {
 public:
  explicit DirectiveScanner(std::string_view s) : s_(s) {}

  ParserInput run() {
    ParserInput result;
    comments_.clear();
    bool atLineStart = true;
    size_t i = 0;
    while (i < s_.size()) {
      char c = s_[i];
      if (c == '\n' || c == '\r') {
        atLineStart = true;
        ++i;
        continue;
      }
      if (atLineStart && (c == ' ' || c == '\t')) {
        ++i;
        continue;
      }
      if (atLineStart && c == '#' && isDirectiveAt(s_, i)) {
        size_t end = i;
        while (end < s_.size() && s_[end] != '\n' && s_[end] != '\r') {
          // A block comment opened on the directive line stays code: it may span lines.
          if (s_.compare(end, 2, "/*") == 0) break;
          ++end;
        }
        result.lines.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(end)});
        i = end;
        atLineStart = false;
        continue;
      }
      atLineStart = false;
      i = skipToken(i);
    }
    if (!result.lines.empty() || !comments_.empty()) {
      result.text.assign(s_);
      for (const DirectiveLine& line : result.lines) {
        // Directive spans never contain line breaks, so every byte in them is blanked.
        for (uint32_t k = line.start; k < line.end; ++k) result.text[k] = ' ';
      }
      for (const DirectiveLine& comment : comments_) {
        for (uint32_t k = comment.start; k < comment.end; ++k) {
          // Line breaks inside block comments survive, which keeps line positions the same.
          if (result.text[k] != '\n' && result.text[k] != '\r') result.text[k] = ' ';
        }
      }
    }
    return result;
  }

 private:
  // Skips one comment, string or other byte starting at i; returns the next offset.
  size_t skipToken(size_t i) {
    if (s_.compare(i, 2, "//") == 0) {
      size_t start = i;
      while (i < s_.size() && s_[i] != '\n' && s_[i] != '\r') ++i;
      comments_.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(i)});
      return i;
    }
    if (s_.compare(i, 2, "/*") == 0) {
      size_t end = skipBlockComment(i);
      comments_.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(end)});
      return end;
    }
    // A '#' that is not a line-start directive may open a raw string.
    if (s_[i] == '#' || s_[i] == '"') return skipString(i);
    return i + 1;
  }

  size_t skipBlockComment(size_t i) {
    // Block comments nest. An unterminated one runs to the end of the input.
    int depth = 0;
    while (i < s_.size()) {
      if (s_.compare(i, 2, "/*") == 0) {
        ++depth;
        i += 2;
      } else if (s_.compare(i, 2, "*/") == 0) {
        i += 2;
        if (--depth == 0) return i;
      } else {
        ++i;
      }
    }
    return i;
  }

  // `"..."`, `"""..."""` and raw `#"..."#` forms. Interpolations are not tracked: quotes
  // inside them open and close nested strings in turn, which leaves the state right.
  size_t skipString(size_t i) {
    size_t hashes = 0;
    size_t j = i;
    while (j < s_.size() && s_[j] == '#') {
      ++hashes;
      ++j;
    }
    // Hashes with no quote after them are skipped as a group, and a lone '"' check fails only at
    // the input end.
    if (j >= s_.size() || s_[j] != '"') return hashes > 0 ? j : i + 1;
    bool multiline = s_.compare(j, 3, "\"\"\"") == 0;
    j += multiline ? 3 : 1;
    while (j < s_.size()) {
      char c = s_[j];
      if (!multiline && (c == '\n' || c == '\r')) return j;  // unterminated: stop at the line end
      // Escapes apply only to non-raw strings and skip two bytes, so an escaped quote does not
      // close the string.
      if (c == '\\' && hashes == 0) {
        j += 2;
        continue;
      }
      if (c == '"' && (!multiline || s_.compare(j, 3, "\"\"\"") == 0)) {
        size_t close = j + (multiline ? 3 : 1);
        size_t k = 0;
        while (k < hashes && close + k < s_.size() && s_[close + k] == '#') ++k;
        // The close needs exactly as many hashes as the open. In #"a"b"# the first inner quote is
        // followed by 'b', so k=0 is not 1 and the scan continues.
        if (k == hashes) return close + k;
      }
      ++j;
    }
    return j;
  }

  std::string_view s_;
  std::vector<DirectiveLine> comments_;
};

}  // namespace

ParserInput prepareParserInput(std::string_view source) {
  return DirectiveScanner(source).run();
}

}  // namespace kestrivane::syntax
