#include "syntax/Lexer.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kestrivane::syntax {

namespace {

bool isIdentifierHead(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

bool isIdentifierBody(unsigned char c) {
  return isIdentifierHead(c) || (c >= '0' && c <= '9');
}

bool isDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

bool isOperatorChar(unsigned char c) {
  switch (c) {
    case '/':
    case '=':
    case '-':
    case '+':
    case '!':
    case '*':
    case '%':
    case '<':
    case '>':
    case '&':
    case '|':
    case '^':
    case '~':
    case '?':
      return true;
    default:
      return false;
  }
}

bool isHorizontalSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == 0;
}

bool isLineBreak(unsigned char c) {
  return c == '\n' || c == '\r';
}

// Characters after which a token counts as not bound to its left (besides trivia).
bool opensLeft(unsigned char c) {
  return c == '(' || c == '[' || c == '{' || c == ',' || c == ';' || c == ':';
}

// Characters before which a token counts as not bound to its right (besides trivia).
bool closesRight(unsigned char c) {
  return c == ')' || c == ']' || c == '}' || c == ',' || c == ';' || c == ':';
}

// Where a string is being read: its delimiter, and how deep the interpolation is nested.
struct StringMode {
  uint32_t hashes;
  bool multiline;
  int parens;  // open parentheses inside the current interpolation
};

class Lexer {
 public:
  Lexer(std::string_view s, std::vector<Token>& out)
      : s_(s), size_(uint32_t(s.size())), out_(out) {}

  void run() {
    out_.clear();
    out_.reserve(s_.size() / 4 + 16);
    uint32_t pos = 0;
    // A UTF-8 byte order mark is leading trivia of the first token.
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
    bool firstToken = true;
    for (;;) {
      if (!modes_.empty() && inStringBody_) {
        pos = lexStringBody(pos);
        continue;
      }
      uint32_t leadingStart = pos;
      uint32_t fullStart = firstToken ? 0 : pos;
      bool newline = firstToken;
      pos = skipLeadingTrivia(pos, fullStart, newline);
      firstToken = false;
      Token t{fullStart, pos, pos, pos, TokenKind::EndOfFile, Keyword::None, 0};
      if (newline) t.flags |= kTokenNewlineBefore;
      bool trailingBlank = !out_.empty() && out_.back().trailingEnd > out_.back().end;
      if (pos > leadingStart || pos == 0 || trailingBlank || opensLeft(uat(pos - 1))) {
        t.flags |= kTokenSpaceBefore;
      }
      if (pos >= size_) {
        t.trailingEnd = size_;
        out_.push_back(t);
        return;
      }
      bool stringFollows = false;
      pos = lexToken(pos, t, stringFollows);
      t.end = pos;
      if (stringFollows) {
        t.trailingEnd = pos;  // string text follows directly: no trivia
      } else {
        pos = skipTrailingTrivia(pos);
        t.trailingEnd = pos;
      }
      if (t.trailingEnd > t.end || t.end >= size_ || closesRight(uat(t.end)) ||
          isLineBreak(uat(t.end))) {
        t.flags |= kTokenSpaceAfter;
      }
      out_.push_back(t);
    }
  }

 private:
  char at(uint32_t i) const { return i < size_ ? s_[i] : '\0'; }
  unsigned char uat(uint32_t i) const { return static_cast<unsigned char>(at(i)); }

  // A block comment starting at i (`/*`), nested ones included; returns its end, or
  // size_ when it is not closed.
  uint32_t blockCommentEnd(uint32_t i, bool& closed) const {
    int depth = 0;
    while (i + 1 < size_) {
      if (s_[i] == '/' && s_[i + 1] == '*') {
        ++depth;
        i += 2;
      } else if (s_[i] == '*' && s_[i + 1] == '/') {
        i += 2;
        if (--depth == 0) {
          closed = true;
          return i;
        }
      } else {
        ++i;
      }
    }
    closed = false;
    return size_;
  }

  bool directiveAt(uint32_t i) const {
    static constexpr std::array<std::string_view, 4> kWords = {"#if", "#elseif", "#else", "#endif"};
    for (std::string_view word : kWords) {
      if (s_.compare(i, word.size(), word) == 0 &&
          !isIdentifierBody(uat(i + uint32_t(word.size())))) {
        return true;
      }
    }
    return false;
  }

  // Blanks, line breaks, comments and directive lines before a token. A directive line
  // moves fullStart past itself: it belongs to no token.
  uint32_t skipLeadingTrivia(uint32_t i, uint32_t& fullStart, bool& newline) const {
    bool lineStart = i == 0 || isLineBreak(uat(i - 1));
    // Only blanks since the last line break also count as the start of a line.
    if (!lineStart) {
      uint32_t k = i;
      while (k > 0 && isHorizontalSpace(uat(k - 1))) --k;
      lineStart = k == 0 || isLineBreak(uat(k - 1));
    }
    while (i < size_) {
      unsigned char c = uat(i);
      if (isHorizontalSpace(c)) {
        ++i;
      } else if (isLineBreak(c)) {
        newline = true;
        lineStart = true;
        ++i;
      } else if (c == '/' && at(i + 1) == '/') {
        while (i < size_ && !isLineBreak(uat(i))) ++i;
        lineStart = false;
      } else if (c == '/' && at(i + 1) == '*') {
        bool closed = false;
        i = blockCommentEnd(i, closed);
        lineStart = false;
      } else if (c == '#' && lineStart && directiveAt(i)) {
        while (i < size_ && !isLineBreak(uat(i)) && !(s_[i] == '/' && at(i + 1) == '*')) ++i;
        fullStart = i;
        lineStart = false;
      } else {
        break;
      }
    }
    return i;
  }

  // Blanks and comments up to the end of the line; a block comment that is not closed is
  // left to be the next token's leading trivia.
  uint32_t skipTrailingTrivia(uint32_t i) const {
    while (i < size_) {
      unsigned char c = uat(i);
      if (isHorizontalSpace(c)) {
        ++i;
      } else if (c == '/' && at(i + 1) == '/') {
        while (i < size_ && !isLineBreak(uat(i))) ++i;
      } else if (c == '/' && at(i + 1) == '*') {
        bool closed = false;
        uint32_t end = blockCommentEnd(i, closed);
        if (!closed) break;
        i = end;
      } else {
        break;
      }
    }
    return i;
  }

  // Whether the last token ends an operand, so that a `/` after it divides.
  bool lastEndsOperand() const {
    if (out_.empty()) return false;
    const Token& t = out_.back();
    switch (t.kind) {
      case TokenKind::Identifier:
        return t.keyword == Keyword::None || t.keyword == Keyword::Self ||
               t.keyword == Keyword::CapitalSelf || t.keyword == Keyword::True ||
               t.keyword == Keyword::False || t.keyword == Keyword::Nil ||
               t.keyword == Keyword::Super;
      case TokenKind::DollarIdentifier:
      case TokenKind::Integer:
      case TokenKind::Float:
      case TokenKind::StringEnd:
      case TokenKind::Regex:
      case TokenKind::RParen:
      case TokenKind::RBracket:
      case TokenKind::RBrace:
        return true;
      case TokenKind::Operator:
        // `x! / y`, `x? / y`: a postfix operator ends an operand.
        return !t.has(kTokenSpaceAfter) && !t.has(kTokenSpaceBefore);
      default:
        return false;
    }
  }

  // `/.../` where a regex literal may stand: no operand before it, no blank after the
  // opening slash, and a closing slash on the same line.
  uint32_t bareRegexEnd(uint32_t i) const {
    if (lastEndsOperand()) return 0;
    unsigned char next = uat(i + 1);
    if (next == ' ' || next == '\t' || next == '/' || next == '*' || next == '=' ||
        isLineBreak(next) || i + 1 >= size_) {
      return 0;
    }
    bool inClass = false;
    for (uint32_t k = i + 1; k < size_; ++k) {
      unsigned char c = uat(k);
      if (isLineBreak(c)) return 0;
      if (c == '\\') {
        ++k;
      } else if (c == '[') {
        inClass = true;
      } else if (c == ']') {
        inClass = false;
      } else if (c == '/' && !inClass) {
        unsigned char before = uat(k - 1);
        if (before == ' ' || before == '\t') return 0;
        return k + 1;
      }
    }
    return 0;
  }

  // `#/.../#` with any number of `#`; returns 0 when it does not close.
  uint32_t extendedRegexEnd(uint32_t i, uint32_t hashes) const {
    uint32_t k = i + hashes + 1;
    // A line break right after the opening delimiter makes it a multi-line literal.
    bool multiline = isLineBreak(uat(k));
    for (; k < size_; ++k) {
      if (s_[k] == '\\') {
        ++k;
        continue;
      }
      if (s_[k] == '/') {
        uint32_t h = 0;
        while (h < hashes && at(k + 1 + h) == '#') ++h;
        if (h == hashes) return k + 1 + hashes;
      }
      // A single-line extended regex ends at the line end.
      if (hashes == 1 && !multiline && isLineBreak(uat(k))) return 0;
    }
    return 0;
  }

  uint32_t lexNumber(uint32_t i, Token& t) const {
    t.kind = TokenKind::Integer;
    if (s_[i] == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X')) {
      i += 2;
      auto hex = [](unsigned char c) { return std::isxdigit(c) || c == '_'; };
      while (i < size_ && hex(uat(i))) ++i;
      if (at(i) == '.' && std::isxdigit(uat(i + 1))) {
        t.kind = TokenKind::Float;
        ++i;
        while (i < size_ && hex(uat(i))) ++i;
      }
      if (at(i) == 'p' || at(i) == 'P') {
        t.kind = TokenKind::Float;
        ++i;
        if (at(i) == '+' || at(i) == '-') ++i;
      }
      while (i < size_ && isIdentifierBody(uat(i))) ++i;
      return i;
    }
    while (i < size_ && (isDigit(uat(i)) || s_[i] == '_')) ++i;
    if (at(i) == '.' && isDigit(uat(i + 1))) {
      t.kind = TokenKind::Float;
      ++i;
      while (i < size_ && (isDigit(uat(i)) || s_[i] == '_')) ++i;
    }
    if ((at(i) == 'e' || at(i) == 'E') &&
        (isDigit(uat(i + 1)) || ((at(i + 1) == '+' || at(i + 1) == '-') && isDigit(uat(i + 2))))) {
      t.kind = TokenKind::Float;
      i += 2;
    }
    // Letters run on (`0b1010`, `0o17`, `1_000`, malformed suffixes): one token.
    while (i < size_ && isIdentifierBody(uat(i))) ++i;
    return i;
  }

  // The opening delimiter of a string at i (`#`* then `"` or `"""`), known to be one.
  uint32_t openString(uint32_t i, uint32_t hashes, Token& t, bool& stringFollows) {
    uint32_t q = i + hashes;
    bool multiline = false;
    if (s_.compare(q, 3, "\"\"\"") == 0) {
      // Multi-line only when nothing but blanks follows on the line.
      uint32_t k = q + 3;
      while (k < size_ && isHorizontalSpace(uat(k))) ++k;
      multiline = k >= size_ || isLineBreak(uat(k));
    }
    t.kind = TokenKind::StringBegin;
    modes_.push_back(StringMode{hashes, multiline, 0});
    inStringBody_ = true;
    stringFollows = true;
    return q + (multiline ? 3 : 1);
  }

  uint32_t lexToken(uint32_t i, Token& t, bool& stringFollows) {
    unsigned char c = uat(i);
    if (isIdentifierHead(c)) {
      uint32_t start = i;
      while (i < size_ && isIdentifierBody(uat(i))) ++i;
      t.kind = TokenKind::Identifier;
      t.keyword = keywordOf(s_.substr(start, i - start));
      return i;
    }
    if (isDigit(c)) return lexNumber(i, t);
    switch (c) {
      case '"':
        return openString(i, 0, t, stringFollows);
      case '#': {
        uint32_t hashes = 0;
        while (at(i + hashes) == '#') ++hashes;
        if (at(i + hashes) == '"') return openString(i, hashes, t, stringFollows);
        if (at(i + hashes) == '/') {
          if (uint32_t end = extendedRegexEnd(i, hashes)) {
            t.kind = TokenKind::Regex;
            return end;
          }
        }
        t.kind = TokenKind::Pound;
        ++i;
        if (hashes == 1) {
          while (i < size_ && isIdentifierBody(uat(i))) ++i;
        }
        return i;
      }
      case '`': {
        uint32_t k = i + 1;
        while (k < size_ && s_[k] != '`' && !isLineBreak(uat(k))) ++k;
        t.kind = TokenKind::Identifier;
        t.flags |= kTokenBackticked;
        if (at(k) != '`') {
          t.flags |= kTokenUnterminated;
          return k;
        }
        return k + 1;
      }
      case '$': {
        ++i;
        while (i < size_ && isIdentifierBody(uat(i))) ++i;
        t.kind = TokenKind::DollarIdentifier;
        return i;
      }
      case '(':
        if (!modes_.empty()) ++modes_.back().parens;
        t.kind = TokenKind::LParen;
        return i + 1;
      case ')':
        t.kind = TokenKind::RParen;
        if (!modes_.empty()) {
          if (modes_.back().parens == 0) {
            inStringBody_ = true;  // the interpolation is over
            stringFollows = true;
          } else {
            --modes_.back().parens;
          }
        }
        return i + 1;
      case '[':
        t.kind = TokenKind::LBracket;
        return i + 1;
      case ']':
        t.kind = TokenKind::RBracket;
        return i + 1;
      case '{':
        t.kind = TokenKind::LBrace;
        return i + 1;
      case '}':
        t.kind = TokenKind::RBrace;
        return i + 1;
      case ',':
        t.kind = TokenKind::Comma;
        return i + 1;
      case ':':
        t.kind = TokenKind::Colon;
        return i + 1;
      case ';':
        t.kind = TokenKind::Semicolon;
        return i + 1;
      case '@':
        t.kind = TokenKind::At;
        return i + 1;
      case '\\':
        t.kind = TokenKind::Backslash;
        return i + 1;
      case '.':
        if (at(i + 1) == '.' || (isOperatorChar(uat(i + 1)) && at(i + 1) != '?' &&
                                 at(i + 1) != '!' && at(i + 1) != '/')) {
          // Dot operators: `...`, `..<`; further dots and operator characters run on.
          t.kind = TokenKind::Operator;
          ++i;
          while (i < size_ && (s_[i] == '.' || isOperatorChar(uat(i)))) {
            if (s_[i] == '/' && (at(i + 1) == '/' || at(i + 1) == '*')) break;
            ++i;
          }
          return i;
        }
        t.kind = TokenKind::Period;
        return i + 1;
      default:
        break;
    }
    if (c == '/') {
      if (uint32_t end = bareRegexEnd(i)) {
        t.kind = TokenKind::Regex;
        return end;
      }
    }
    if (isOperatorChar(c)) {
      t.kind = TokenKind::Operator;
      // `?` and `!` bound to an operand on the left stand alone (`a?.b`, `a!`, `T?`).
      if ((c == '?' || c == '!') && !t.has(kTokenSpaceBefore)) return i + 1;
      ++i;
      // `>` bound on the left closes a generic list: a `?` or `!` after the run is the
      // optional of that type (`Set<Int>?`, `Array<Set<Int>>!`), not part of an operator.
      if (c == '>' && !t.has(kTokenSpaceBefore)) {
        while (at(i) == '>') ++i;
        if (at(i) == '?' || at(i) == '!') return i;
      }
      while (i < size_ && isOperatorChar(uat(i))) {
        if (s_[i] == '/' && (at(i + 1) == '/' || at(i + 1) == '*')) break;  // a comment
        ++i;
      }
      return i;
    }
    // Any other byte: one Unknown token (a whole UTF-8 sequence is caught as identifier).
    t.kind = TokenKind::Unknown;
    return i + 1;
  }

  // Reads string content from i up to an interpolation or the closing delimiter and emits
  // the tokens of that stretch.
  uint32_t lexStringBody(uint32_t i) {
    StringMode& mode = modes_.back();
    uint32_t textStart = i;
    auto emit = [this](TokenKind kind, uint32_t start, uint32_t end, uint32_t trailingEnd) {
      out_.push_back(Token{start, start, end, trailingEnd, kind, Keyword::None, 0});
    };
    while (i < size_) {
      unsigned char c = uat(i);
      if (isLineBreak(c) && !mode.multiline) break;  // unterminated
      if (c == '\\') {
        uint32_t h = 0;
        while (h < mode.hashes && at(i + 1 + h) == '#') ++h;
        if (h == mode.hashes) {
          uint32_t after = i + 1 + h;
          if (at(after) == '(') {
            if (i > textStart) emit(TokenKind::StringText, textStart, i, i);
            uint32_t end = after + 1;
            emit(TokenKind::InterpolationBegin, i, end, skipTrailingTrivia(end));
            mode.parens = 0;
            inStringBody_ = false;
            return out_.back().trailingEnd;
          }
          i = std::min(after + 1, size_);  // an escape: skip the escaped character
          continue;
        }
        ++i;
        continue;
      }
      if (c == '"') {
        bool closes = mode.multiline ? s_.compare(i, 3, "\"\"\"") == 0 : true;
        uint32_t quoteEnd = i + (mode.multiline ? 3 : 1);
        if (closes) {
          uint32_t h = 0;
          while (h < mode.hashes && at(quoteEnd + h) == '#') ++h;
          if (h == mode.hashes) {
            if (i > textStart) emit(TokenKind::StringText, textStart, i, i);
            uint32_t end = quoteEnd + h;
            uint32_t trailing = skipTrailingTrivia(end);
            out_.push_back(
                Token{i, i, end, trailing, TokenKind::StringEnd, Keyword::None,
                      static_cast<uint8_t>(trailing > end || end >= size_ || closesRight(uat(end))
                                               ? kTokenSpaceAfter
                                               : 0)});
            modes_.pop_back();
            inStringBody_ = false;  // back in code, maybe an enclosing interpolation's
            return trailing;
          }
        }
      }
      ++i;
    }
    // Unterminated: the text so far, then back to code.
    if (i > textStart) emit(TokenKind::StringText, textStart, i, i);
    out_.back().flags |= kTokenUnterminated;
    modes_.pop_back();
    inStringBody_ = false;
    return i;
  }

  std::string_view s_;
  uint32_t size_;
  std::vector<Token>& out_;
  std::vector<StringMode> modes_;  // strings open around the current position
  bool inStringBody_ = false;      // reading string content (not interpolation code)
};

}  // namespace

Keyword keywordOf(std::string_view text) {
  struct Entry {
    std::string_view text;
    Keyword keyword;
  };
  static constexpr Entry kTable[] = {
      {"_", Keyword::Underscore},
      {"let", Keyword::Let},
      {"var", Keyword::Var},
      {"func", Keyword::Func},
      {"class", Keyword::Class},
      {"struct", Keyword::Struct},
      {"enum", Keyword::Enum},
      {"protocol", Keyword::Protocol},
      {"extension", Keyword::Extension},
      {"init", Keyword::Init},
      {"deinit", Keyword::Deinit},
      {"subscript", Keyword::Subscript},
      {"typealias", Keyword::Typealias},
      {"associatedtype", Keyword::Associatedtype},
      {"import", Keyword::Import},
      {"operator", Keyword::Operator},
      {"precedencegroup", Keyword::Precedencegroup},
      {"actor", Keyword::Actor},
      {"macro", Keyword::Macro},
      {"case", Keyword::Case},
      {"if", Keyword::If},
      {"else", Keyword::Else},
      {"guard", Keyword::Guard},
      {"for", Keyword::For},
      {"in", Keyword::In},
      {"while", Keyword::While},
      {"repeat", Keyword::Repeat},
      {"switch", Keyword::Switch},
      {"default", Keyword::Default},
      {"do", Keyword::Do},
      {"catch", Keyword::Catch},
      {"return", Keyword::Return},
      {"throw", Keyword::Throw},
      {"break", Keyword::Break},
      {"continue", Keyword::Continue},
      {"fallthrough", Keyword::Fallthrough},
      {"defer", Keyword::Defer},
      {"where", Keyword::Where},
      {"try", Keyword::Try},
      {"await", Keyword::Await},
      {"self", Keyword::Self},
      {"Self", Keyword::CapitalSelf},
      {"super", Keyword::Super},
      {"true", Keyword::True},
      {"false", Keyword::False},
      {"nil", Keyword::Nil},
      {"is", Keyword::Is},
      {"as", Keyword::As},
      {"any", Keyword::Any},
      {"some", Keyword::Some},
      {"inout", Keyword::Inout},
      {"throws", Keyword::Throws},
      {"rethrows", Keyword::Rethrows},
      {"async", Keyword::Async},
      {"get", Keyword::Get},
      {"set", Keyword::Set},
      {"willSet", Keyword::WillSet},
      {"didSet", Keyword::DidSet},
      {"each", Keyword::Each},
      {"then", Keyword::Then},
      {"public", Keyword::Public},
      {"private", Keyword::Private},
      {"fileprivate", Keyword::Fileprivate},
      {"internal", Keyword::Internal},
      {"package", Keyword::Package},
      {"open", Keyword::Open},
      {"static", Keyword::Static},
      {"final", Keyword::Final},
      {"override", Keyword::Override},
      {"mutating", Keyword::Mutating},
      {"nonmutating", Keyword::Nonmutating},
      {"lazy", Keyword::Lazy},
      {"weak", Keyword::Weak},
      {"unowned", Keyword::Unowned},
      {"dynamic", Keyword::Dynamic},
      {"optional", Keyword::Optional},
      {"required", Keyword::Required},
      {"convenience", Keyword::Convenience},
      {"indirect", Keyword::Indirect},
      {"prefix", Keyword::Prefix},
      {"postfix", Keyword::Postfix},
      {"infix", Keyword::Infix},
      {"nonisolated", Keyword::Nonisolated},
      {"isolated", Keyword::Isolated},
      {"consuming", Keyword::Consuming},
      {"borrowing", Keyword::Borrowing},
      {"distributed", Keyword::Distributed},
      {"sending", Keyword::Sending},
  };
  // Keywords are 1 to 15 ASCII letters; most identifiers are rejected on the first test.
  if (text.size() > 15 || text.empty()) return Keyword::None;
  auto first = static_cast<unsigned char>(text[0]);
  if (first >= 128) return Keyword::None;
  // The entries by first character, built once: a lookup compares a handful of words.
  static const auto kByFirst = [] {
    std::array<std::vector<const Entry*>, 128> byFirst;
    for (const Entry& entry : kTable) {
      byFirst[static_cast<unsigned char>(entry.text[0])].push_back(&entry);
    }
    return byFirst;
  }();
  for (const Entry* entry : kByFirst[first]) {
    if (entry->text == text) return entry->keyword;
  }
  return Keyword::None;
}

std::string_view toText(TokenKind kind) {
  switch (kind) {
    case TokenKind::EndOfFile:
      return "EndOfFile";
    case TokenKind::Identifier:
      return "Identifier";
    case TokenKind::DollarIdentifier:
      return "DollarIdentifier";
    case TokenKind::Integer:
      return "Integer";
    case TokenKind::Float:
      return "Float";
    case TokenKind::StringBegin:
      return "StringBegin";
    case TokenKind::StringText:
      return "StringText";
    case TokenKind::InterpolationBegin:
      return "InterpolationBegin";
    case TokenKind::StringEnd:
      return "StringEnd";
    case TokenKind::Regex:
      return "Regex";
    case TokenKind::Operator:
      return "Operator";
    case TokenKind::LParen:
      return "LParen";
    case TokenKind::RParen:
      return "RParen";
    case TokenKind::LBracket:
      return "LBracket";
    case TokenKind::RBracket:
      return "RBracket";
    case TokenKind::LBrace:
      return "LBrace";
    case TokenKind::RBrace:
      return "RBrace";
    case TokenKind::Comma:
      return "Comma";
    case TokenKind::Colon:
      return "Colon";
    case TokenKind::Semicolon:
      return "Semicolon";
    case TokenKind::Period:
      return "Period";
    case TokenKind::At:
      return "At";
    case TokenKind::Pound:
      return "Pound";
    case TokenKind::Backslash:
      return "Backslash";
    case TokenKind::Unknown:
      return "Unknown";
  }
  return "?";
}

void lex(std::string_view source, std::vector<Token>& out) {
  Lexer(source, out).run();
}

std::vector<Token> lex(std::string_view source) {
  std::vector<Token> tokens;
  lex(source, tokens);
  return tokens;
}

}  // namespace kestrivane::syntax
