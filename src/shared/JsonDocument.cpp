#include "shared/JsonDocument.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "shared/DecimalNumber.h"

namespace kestrivane {

double JsonDocument::Value::asDouble() const {
  switch (type()) {
    case Type::integer:
      return static_cast<double>(asInt());
    case Type::unsignedInteger:
      return static_cast<double>(asUnsigned());
    default:
      return node().scalar.number;
  }
}

std::string_view JsonDocument::Value::sourceText() const {
  return document_->input_.substr(node().scalar.text.offset, node().scalar.text.length);
}

std::string_view JsonDocument::Value::asString() const {
  const Node& n = node();
  const std::string_view source =
      n.ownedText ? std::string_view(document_->decoded_) : document_->input_;
  return source.substr(n.scalar.text.offset, n.scalar.text.length);
}

JsonDocument::Value JsonDocument::Value::element(uint32_t position) const {
  uint32_t child = index_ + 1;
  for (uint32_t i = 0; i < position; ++i) child = document_->nodes_[child].end;
  return Value(document_, child);
}

namespace {

// Finds the end of the container whose opening bracket is at `open`, matching brackets and
// stepping over strings, without looking at anything else. Where SSE2 is available (every
// x86-64 processor), 64-byte blocks without awkward escapes are decided from bit masks: a
// prefix XOR of the quote positions marks what lies inside strings, and only the brackets
// outside them are looked at one by one.
class ContainerEnd {
 public:
  struct Result {
    size_t position;      // just past the closing bracket, or where the text went wrong
    const char* failure;  // null when the container closed
  };

  static Result find(std::string_view text, size_t open) {
    ContainerEnd scan(text, open);
    return scan.run();
  }

 private:
  ContainerEnd(std::string_view text, size_t position) : text_(text), position_(position) {}

  Result run() {
#if defined(__SSE2__)
    while (position_ + 64 <= text_.size()) {
      if (escaped_ ? bytes(position_ + 64) : block()) return {position_, failure_};
    }
#endif
    if (bytes(text_.size())) return {position_, failure_};
    return {position_, "unterminated container"};
  }

  // One byte at a time up to `end`; true once the container has closed or a bracket did not
  // match (then `failure_` says so).
  bool bytes(size_t end) {
    while (position_ < end) {
      const char c = text_[position_++];
      if (escaped_) {
        escaped_ = false;
      } else if (inString_) {
        if (c == '\\') escaped_ = true;
        if (c == '"') inString_ = false;
      } else if (c == '"') {
        inString_ = true;
      } else if ((c == '[' || c == ']' || c == '{' || c == '}') && (bracket(c) || failure_)) {
        return true;
      }
    }
    return false;
  }

  // Pushes or pops one bracket; true when it closed the container.
  bool bracket(char c) {
    if (c == '[' || c == '{') {
      open_ += c;
      return false;
    }
    if (open_.empty() || open_.back() != (c == ']' ? '[' : '{')) {
      failure_ = "mismatched bracket";
      return false;
    }
    open_.pop_back();
    return open_.empty();
  }

#if defined(__SSE2__)
  // The 64 bytes at position_; true once the container has closed or a bracket did not match.
  bool block() {
    uint64_t quotes = 0, backslashes = 0, brackets = 0;
    // Setting bit 5 maps '[' to '{' and ']' to '}', and no other byte to either.
    const __m128i bit5 = _mm_set1_epi8(0x20);
    for (int part = 0; part < 4; ++part) {
      const __m128i chunk =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_.data() + position_ + 16 * part));
      const __m128i folded = _mm_or_si128(chunk, bit5);
      const auto mask = [&](__m128i matches) {
        return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(matches)))
               << (16 * part);
      };
      quotes |= mask(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')));
      backslashes |= mask(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\')));
      brackets |= mask(_mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{')),
                                    _mm_cmpeq_epi8(folded, _mm_set1_epi8('}'))));
    }
    // A lone backslash escapes the byte after it. Runs of backslashes, or one that escapes
    // the next block's first byte, go the byte-by-byte way.
    if ((backslashes & (backslashes << 1)) != 0 || (backslashes >> 63) != 0) {
      return bytes(position_ + 64);
    }
    quotes &= ~(backslashes << 1);
    uint64_t inside = quotes;  // bit i: byte i is in a string (an opening quote counts)
    for (int shift = 1; shift < 64; shift *= 2) inside ^= inside << shift;
    if (inString_) inside = ~inside;
    // Outside strings a backslash is no escape at all: let the byte loop treat it so.
    if ((backslashes & ~inside) != 0) return bytes(position_ + 64);

    for (uint64_t outside = brackets & ~inside; outside != 0; outside &= outside - 1) {
      const auto offset = static_cast<size_t>(std::countr_zero(outside));
      if (bracket(text_[position_ + offset])) {
        position_ += offset + 1;
        return true;
      }
      if (failure_) {
        position_ += offset;
        return true;
      }
    }
    inString_ = (inside >> 63) != 0;
    position_ += 64;
    return false;
  }
#endif

  std::string_view text_;
  size_t position_;
  std::string open_;  // the brackets opened and not yet closed
  bool inString_ = false;
  bool escaped_ = false;  // the next byte is escaped
  const char* failure_ = nullptr;
};

}  // namespace

// One pass over the text with an explicit stack of open containers.
class JsonParser {
 public:
  explicit JsonParser(std::string_view text, JsonDocument storage = {})
      : text_(text), document_(std::move(storage)) {
    if (text_.size() >= std::numeric_limits<uint32_t>::max()) fail("document too large");
    document_.input_ = text_;
  }

  JsonDocument parseWhole() {
    document_.nodes_.reserve(text_.size() / 24 + 1);  // about one value per 24 bytes
    parseDocument();
    return std::move(document_);
  }

  void forEachArrayElement(const std::function<void(JsonDocument::Value)>& visit,
                           uint32_t parseDepth) {
    parseDepth_ = parseDepth;
    parseArrayElements(visit);
  }

 private:
  using Node = JsonDocument::Node;
  using Type = JsonDocument::Type;

  [[noreturn]] void fail(const char* what) const {
    throw JsonParseError(std::string(what) + " at byte " + std::to_string(position_));
  }

  void skipWhitespace() {
    while (position_ < text_.size()) {
      const char c = text_[position_];
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
      ++position_;
    }
  }

  char peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }

  bool atEnd() const { return position_ >= text_.size(); }

  uint32_t addNode(Type type) {
    const auto index = static_cast<uint32_t>(document_.nodes_.size());
    Node node;
    node.type = type;
    document_.nodes_.push_back(node);
    return index;
  }

  void finishScalar(uint32_t index) { document_.nodes_[index].end = index + 1; }

  // A container's text span: from its opening bracket to just past the closing one.
  void closeSpan(uint32_t index) {
    auto& text = document_.nodes_[index].scalar.text;
    text.length = static_cast<uint32_t>(position_ - text.offset);
  }

  void parseDocument() {
    skipWhitespace();
    parseCompleteValue();
    skipWhitespace();
    if (!atEnd()) fail("unexpected text after the document");
  }

  void parseArrayElements(const std::function<void(JsonDocument::Value)>& visit) {
    skipWhitespace();
    if (peek() != '[') fail("expected an array");
    ++position_;
    skipWhitespace();
    if (peek() == ']') {
      ++position_;
    } else {
      while (true) {
        // Each element is a document of its own: the node storage is reused.
        document_.nodes_.clear();
        document_.decoded_.clear();
        skipWhitespace();
        parseCompleteValue();
        visit(document_.root());
        skipWhitespace();
        const char c = peek();
        ++position_;
        if (c == ']') break;
        if (c != ',') fail("expected ',' or ']'");
      }
    }
    skipWhitespace();
    if (!atEnd()) fail("unexpected text after the document");
  }

 private:
  // Parses one value, containers with all their contents.
  void parseCompleteValue() {
    open_.clear();
    parseValue(open_);
    while (!open_.empty()) {
      const uint32_t container = open_.back();
      const bool isObject = document_.nodes_[container].type == Type::object;
      skipWhitespace();
      const char c = peek();
      const char close = isObject ? '}' : ']';
      if (c == close) {
        ++position_;
        document_.nodes_[container].end = static_cast<uint32_t>(document_.nodes_.size());
        closeSpan(container);
        open_.pop_back();
        continue;
      }
      if (document_.nodes_[container].count > 0) {
        if (c != ',') fail(isObject ? "expected ',' or '}'" : "expected ',' or ']'");
        ++position_;
        skipWhitespace();
      }
      ++document_.nodes_[container].count;
      if (isObject) {
        if (peek() != '"') fail("expected a member name");
        finishScalar(parseString());
        skipWhitespace();
        if (peek() != ':') fail("expected ':'");
        ++position_;
        skipWhitespace();
      }
      parseValue(open_);
    }
  }

  // Parses a scalar whole, or opens a container (pushed on `open`; its members follow).
  void parseValue(std::vector<uint32_t>& open) {
    switch (peek()) {
      case '{':
      case '[': {
        const bool isObject = peek() == '{';
        const uint32_t index = addNode(isObject ? Type::object : Type::array);
        document_.nodes_[index].scalar.text.offset = static_cast<uint32_t>(position_);
        if (open.size() >= parseDepth_) {
          skipContainer();
          document_.nodes_[index].unparsed = true;
          finishScalar(index);
          closeSpan(index);
          return;
        }
        ++position_;
        skipWhitespace();
        if (peek() == (isObject ? '}' : ']')) {
          ++position_;
          finishScalar(index);
          closeSpan(index);
        } else {
          open.push_back(index);
        }
        return;
      }
      case '"':
        finishScalar(parseString());
        return;
      case 't':
        parseLiteral("true", Type::boolean, true);
        return;
      case 'f':
        parseLiteral("false", Type::boolean, false);
        return;
      case 'n':
        parseLiteral("null", Type::null, false);
        return;
      default:
        parseNumber();
    }
  }

  void parseLiteral(std::string_view word, Type type, bool value) {
    if (text_.substr(position_, word.size()) != word) fail("invalid literal");
    position_ += word.size();
    const uint32_t index = addNode(type);
    document_.nodes_[index].scalar.boolean = value;
    finishScalar(index);
  }

  void parseNumber() {
    const size_t start = position_;
    auto digits = [&] {
      const size_t from = position_;
      while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') {
        ++position_;
      }
      return position_ - from;
    };
    if (peek() == '-') ++position_;
    if (peek() == '0') {
      ++position_;
    } else if (digits() == 0) {
      fail("invalid value");
    }
    bool isFloat = false;
    if (peek() == '.') {
      ++position_;
      if (digits() == 0) fail("invalid number");
      isFloat = true;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++position_;
      if (peek() == '+' || peek() == '-') ++position_;
      if (digits() == 0) fail("invalid number");
      isFloat = true;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + position_;
    const uint32_t index = addNode(Type::number);
    Node& node = document_.nodes_[index];
    finishScalar(index);
    if (!isFloat) {
      if (*first == '-') {
        if (std::from_chars(first, last, node.scalar.integer).ec == std::errc()) {
          node.type = Type::integer;
          return;
        }
      } else if (std::from_chars(first, last, node.scalar.unsignedInteger).ec == std::errc()) {
        node.type = Type::unsignedInteger;
        return;
      }
    }
    // Integers too large for 64 bits are kept as doubles, as other readers do.
    const auto result = parseDouble(first, last, node.scalar.number);
    if (result.ec != std::errc()) fail("number out of range");
  }

  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  uint32_t readHex4() {
    if (position_ + 4 > text_.size()) fail("invalid \\u escape");
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = hexValue(text_[position_++]);
      if (digit < 0) fail("invalid \\u escape");
      value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
  }

  static void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // Steps from an opening bracket to just past its matching closing one.
  void skipContainer() {
    const auto end = ContainerEnd::find(text_, position_);
    position_ = end.position;
    if (end.failure != nullptr) fail(end.failure);
  }

  // Steps over plain ASCII string content eight bytes at a time: stops at the first word that
  // holds a quote, a backslash, a control character or a non-ASCII byte (or just may hold one:
  // the byte loop after it decides exactly).
  void skipPlainAscii() {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    const auto hasZeroByte = [](uint64_t word) { return (word - kOnes) & ~word & kHighBits; };
    while (position_ + 8 <= text_.size()) {
      uint64_t word;
      std::memcpy(&word, text_.data() + position_, sizeof word);
      const uint64_t special = hasZeroByte(word ^ (kOnes * '"')) |
                               hasZeroByte(word ^ (kOnes * '\\')) |
                               ((word - kOnes * 0x20) & ~word & kHighBits) | (word & kHighBits);
      if (special != 0) return;
      position_ += 8;
    }
  }

  // Checks one multi-byte UTF-8 sequence starting at position_ and steps over it.
  void skipUtf8Sequence() {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text_[i]); };
    const unsigned char lead = byte(position_);
    size_t length = 0;
    uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      fail("invalid UTF-8");
    }
    if (position_ + length > text_.size()) fail("invalid UTF-8");
    for (size_t i = 1; i < length; ++i) {
      const unsigned char next = byte(position_ + i);
      if ((next & 0xC0) != 0x80) fail("invalid UTF-8");
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) fail("invalid UTF-8");
    position_ += length;
  }

  // Steps over string content up to the next quote or backslash (or the end), checking that
  // it holds no control character and only well-formed UTF-8.
  void skipPlainContent() {
    while (position_ < text_.size()) {
      skipPlainAscii();
      if (position_ >= text_.size()) return;
      const auto c = static_cast<unsigned char>(text_[position_]);
      if (c == '"' || c == '\\') return;
      if (c < 0x20) fail("control character in string");
      if (c >= 0x80) {
        skipUtf8Sequence();
      } else {
        ++position_;
      }
    }
  }

  // Parses the string at position_ (on its opening quote) into a new node.
  uint32_t parseString() {
    ++position_;
    const uint32_t index = addNode(Type::string);
    const size_t start = position_;
    // Fast path: plain text up to the closing quote stays a slice of the input.
    skipPlainContent();
    if (atEnd()) fail("unterminated string");
    if (text_[position_] == '"') {
      setText(index, false, start, position_ - start);
      ++position_;
      return index;
    }
    // Escapes: decode into the document's own text.
    const size_t decodedStart = document_.decoded_.size();
    document_.decoded_.append(text_.substr(start, position_ - start));
    while (true) {
      if (atEnd()) fail("unterminated string");
      const auto c = static_cast<unsigned char>(text_[position_]);
      if (c == '"') {
        ++position_;
        break;
      }
      if (c != '\\') {
        const size_t from = position_;
        skipPlainContent();
        document_.decoded_.append(text_.substr(from, position_ - from));
        continue;
      }
      ++position_;
      if (atEnd()) fail("unterminated string");
      const char escape = text_[position_++];
      switch (escape) {
        case '"':
        case '\\':
        case '/':
          document_.decoded_ += escape;
          break;
        case 'b':
          document_.decoded_ += '\b';
          break;
        case 'f':
          document_.decoded_ += '\f';
          break;
        case 'n':
          document_.decoded_ += '\n';
          break;
        case 'r':
          document_.decoded_ += '\r';
          break;
        case 't':
          document_.decoded_ += '\t';
          break;
        case 'u': {
          uint32_t code = readHex4();
          if (code >= 0xDC00 && code <= 0xDFFF) fail("lone low surrogate");
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (text_.substr(position_, 2) != "\\u") fail("lone high surrogate");
            position_ += 2;
            const uint32_t low = readHex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("invalid surrogate pair");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          appendUtf8(document_.decoded_, code);
          break;
        }
        default:
          fail("invalid escape");
      }
    }
    if (document_.decoded_.size() >= std::numeric_limits<uint32_t>::max()) {
      fail("document too large");
    }
    setText(index, true, decodedStart, document_.decoded_.size() - decodedStart);
    return index;
  }

  void setText(uint32_t index, bool owned, size_t offset, size_t length) {
    Node& node = document_.nodes_[index];
    node.ownedText = owned;
    node.scalar.text.offset = static_cast<uint32_t>(offset);
    node.scalar.text.length = static_cast<uint32_t>(length);
  }

  std::string_view text_;
  size_t position_ = 0;
  JsonDocument document_;
  std::vector<uint32_t> open_;    // containers not yet closed
  size_t parseDepth_ = SIZE_MAX;  // containers opened this deep are skipped, not parsed
};

JsonDocument JsonDocument::parse(std::string_view text) {
  return JsonParser(text).parseWhole();
}

void JsonDocument::parseInto(JsonDocument& document, std::string_view text) {
  document.nodes_.clear();
  document.decoded_.clear();
  document = JsonParser(text, std::move(document)).parseWhole();
}

void JsonDocument::forEachArrayElement(std::string_view text,
                                       const std::function<void(Value)>& visit,
                                       uint32_t parseDepth) {
  JsonParser(text).forEachArrayElement(visit, parseDepth);
}

}  // namespace kestrivane
