/*
 * Scans Swift source one character at a time to collect the real "//" comments. A stack of frames
 * tracks context: the bottom frame is the file's code, and a string frame is pushed at each
 * opening quote. A code frame is pushed at each interpolation and popped when its parentheses
 * balance, so comments inside interpolations are found while slashes inside strings and block
 * comments are not. Line breaks count as LF, CR or CR LF wherever they are consumed, inside
 * strings and block comments included.
 */
#include "engine/SwiftLineComments.h"

namespace kestrivane {

namespace {

// What the scanner is inside: code (the file itself, or an interpolation within a string)
// or a string literal.
struct Frame {
  bool isString = false;
  bool multiline = false;  // """ ... """
  // The number of "#" before the opening quote; a closing quote and an escape must be followed by
  // that many.
  size_t hashes = 0;       // raw string delimiter: #"..."#
  // Starts at 1 to count the "(" that opened the interpolation.
  int parentheses = 0;     // open parentheses of an interpolation
};

class Scanner {
 public:
  explicit Scanner(std::string_view source) : source_(source) {}

  std::vector<SwiftLineComment> run() {
    // Only string and interpolation frames are ever popped, so this bottom frame stays and
    // `frames_.back()` is always valid.
    frames_.push_back(Frame{});
    while (at_ < source_.size()) {
      if (frames_.back().isString) {
        stepString();
      } else {
        stepCode();
      }
    }
    return std::move(comments_);
  }

 private:
  bool startsWith(std::string_view text, size_t at) const {
    return source_.substr(at, text.size()) == text;
  }
  size_t hashesAt(size_t at) const {
    size_t count = 0;
    while (at + count < source_.size() && source_[at + count] == '#') ++count;
    return count;
  }
  // Consumes a line break at the current position, if any.
  bool takeLineBreak() {
    const char c = source_[at_];
    if (c != '\n' && c != '\r') return false;
    // CR LF is consumed as one break, so it adds one line.
    at_ += (c == '\r' && startsWith("\r\n", at_)) ? 2 : 1;
    ++line_;
    return true;
  }

  void stepCode() {
    if (takeLineBreak()) return;
    if (startsWith("//", at_)) {
      const size_t start = at_ + 2;
      size_t end = start;
      while (end < source_.size() && source_[end] != '\n' && source_[end] != '\r') ++end;
      comments_.push_back({line_, source_.substr(start, end - start)});
      at_ = end;
      return;
    }
    if (startsWith("/*", at_)) {
      skipBlockComment();
      return;
    }
    // Hashes followed by a quote open a raw string; hashes not followed by a quote are stepped
    // over together.
    const size_t hashes = hashesAt(at_);
    if (at_ + hashes < source_.size() && source_[at_ + hashes] == '"') {
      const bool multiline = startsWith("\"\"\"", at_ + hashes);
      frames_.push_back(Frame{true, multiline, hashes, 0});
      at_ += hashes + (multiline ? 3 : 1);
      return;
    }
    Frame& frame = frames_.back();
    const char c = source_[at_];
    // Parentheses are counted only inside an interpolation: in "\(f(x))" the count goes 1, 2, 1,
    // 0, and the final ")" pops back to the string frame.
    if (frames_.size() > 1 && c == '(') ++frame.parentheses;
    if (frames_.size() > 1 && c == ')' && --frame.parentheses == 0) frames_.pop_back();
    at_ += hashes > 0 ? hashes : 1;
  }

  void skipBlockComment() {
    int depth = 0;
    while (at_ < source_.size()) {
      if (takeLineBreak()) continue;
      if (startsWith("/*", at_)) {
        ++depth;
        at_ += 2;
      } else if (startsWith("*/", at_)) {
        at_ += 2;
        if (--depth == 0) return;
      } else {
        ++at_;
      }
    }
  }

  void stepString() {
    const Frame frame = frames_.back();
    const char c = source_[at_];
    if (c == '\n' || c == '\r') {
      // A single-line literal cannot span lines: recover at the break.
      if (!frame.multiline) frames_.pop_back();
      takeLineBreak();
      return;
    }
    // In a raw string "\" acts only when followed by the same number of hashes, so "\#("
    // interpolates inside #"..."#.
    if (c == '\\' && hashesAt(at_ + 1) == frame.hashes) {
      const size_t after = at_ + 1 + frame.hashes;
      if (after < source_.size() && source_[after] == '(') {
        frames_.push_back(Frame{false, false, 0, 1});
        at_ = after + 1;
      } else {
        // An escaped character; a line break stays for the line count.
        at_ = after;
        if (at_ < source_.size() && source_[at_] != '\n' && source_[at_] != '\r') ++at_;
      }
      return;
    }
    const std::string_view quotes = frame.multiline ? "\"\"\"" : "\"";
    // The closing quote must carry at least the opening's hash count; any extra "#" are left for
    // the code scanner.
    if (startsWith(quotes, at_) && hashesAt(at_ + quotes.size()) >= frame.hashes) {
      frames_.pop_back();
      at_ += quotes.size() + frame.hashes;
      return;
    }
    ++at_;
  }

  std::string_view source_;
  size_t at_ = 0;
  int64_t line_ = 1;
  std::vector<Frame> frames_;
  std::vector<SwiftLineComment> comments_;
};

}  // namespace

std::vector<SwiftLineComment> swiftLineComments(std::string_view source) {
  return Scanner(source).run();
}

}  // namespace kestrivane
