/*
 * Builds JSON values in memory and writes them as pretty-printed text. JsonValue's object
 * operations keep members sorted by key with a binary search, so writeJson only has to emit them
 * in stored order. writeJson walks the tree with an explicit stack of frames rather than
 * recursion, feeding each scalar, key and bracket to a JsonStreamWriter. The stream writer keeps
 * one counter per open container, and that counter alone decides commas, line breaks and
 * indentation. writeString does all string escaping for both keys and values.
 */
#include "shared/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kestrivane {

// A default JsonValue is null, and ObjectBox is private, so an empty object has to be made here.
JsonValue JsonValue::object() {
  JsonValue value;
  value.value_ = ObjectBox{};
  return value;
}

JsonValue& JsonValue::operator[](std::string_view key) {
  // Any type other than null or object makes the std::get below throw std::bad_variant_access.
  if (isNull()) value_ = ObjectBox{};
  Object& members = std::get<ObjectBox>(value_).members;
  // Binary search over the sorted members, so finding a key costs O(log n), while inserting one
  // shifts later members in O(n).
  auto it =
      std::lower_bound(members.begin(), members.end(), key,
                       [](const Member& member, std::string_view k) { return member.first < k; });
  if (it == members.end() || it->first != key) {
    // Inserting at the lower bound keeps keys sorted and unique. It can reallocate `members`, so
    // references returned earlier into this object may dangle.
    it = members.insert(it, Member{std::string(key), JsonValue()});
  }
  return it->second;
}

JsonValue& JsonValue::set(std::string_view key, JsonValue value) {
  (*this)[key] = std::move(value);
  return *this;
}

JsonValue& JsonValue::push(JsonValue value) {
  // As with operator[], a type other than null or array makes std::get throw.
  if (isNull()) value_ = Array{};
  std::get<Array>(value_).push_back(std::move(value));
  return *this;
}

namespace {

// Appends `text` as a JSON string: runs of plain characters are copied in one piece.
void writeString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  size_t plainStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Eight bytes at a time while none needs escaping (no quote, backslash, slash or
    // control character; other bytes, UTF-8 included, are copied as they are).
    while (i + 8 <= text.size()) {
      constexpr uint64_t kOnes = 0x0101010101010101ULL;
      constexpr uint64_t kHighBits = 0x8080808080808080ULL;
      // Nonzero when some byte of `word` is zero. XOR with a repeated character turns each byte
      // equal to it into zero.
      const auto hasZeroByte = [](uint64_t word) { return (word - kOnes) & ~word & kHighBits; };
      uint64_t word;
      std::memcpy(&word, text.data() + i, sizeof word);
      const uint64_t ascii = ~word & kHighBits;  // bytes below 0x80
      const uint64_t special = hasZeroByte(word ^ (kOnes * '"')) |
                               hasZeroByte(word ^ (kOnes * '\\')) |
                               hasZeroByte(word ^ (kOnes * '/')) | ((word - kOnes * 0x20) & ascii);
      if (special != 0) break;
      i += 8;
    }
    if (i >= text.size()) break;
    const auto byte = static_cast<unsigned char>(text[i]);
    const char* escape = nullptr;
    switch (byte) {
      case '"':
        escape = "\\\"";
        break;
      case '\\':
        escape = "\\\\";
        break;
      case '/':
        escape = "\\/";
        break;
      case '\b':
        escape = "\\b";
        break;
      case '\f':
        escape = "\\f";
        break;
      case '\n':
        escape = "\\n";
        break;
      case '\r':
        escape = "\\r";
        break;
      case '\t':
        escape = "\\t";
        break;
      default:
        // Plain bytes, 0x7f and bytes of 0x80 and above included, continue the outer loop and stay
        // in the pending run. Only escaped bytes flush it.
        if (byte >= 0x20) continue;
    }
    // Flushes the plain run before the escaped byte, which is then skipped by moving plainStart
    // past it.
    out.append(text.data() + plainStart, i - plainStart);
    plainStart = i + 1;
    if (escape != nullptr) {
      out += escape;
    } else {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0f];
    }
  }
  out.append(text.data() + plainStart, text.size() - plainStart);
  out += '"';
}

// Called only on frames of writeJson's stack, which hold arrays and objects alone.
size_t sizeOf(const JsonValue& value) {
  return value.type() == JsonValue::Type::array ? value.asArray().size() : value.asObject().size();
}

}  // namespace

void JsonStreamWriter::beforeValue() {
  // A key has already placed the comma, line break and indentation, so its value follows right
  // after " : ".
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // A top-level value gets no separator and no line break.
  if (counts_.empty()) return;
  // The first entry of a container gets no comma. Example: the second element at depth one is
  // preceded by ",\n  ".
  if (counts_.back()++ > 0) out_ += ',';
  out_ += '\n';
  out_.append(counts_.size() * 2, ' ');
}

void JsonStreamWriter::key(std::string_view name) {
  beforeValue();
  writeString(out_, name);
  out_ += " : ";
  afterKey_ = true;
}

void JsonStreamWriter::scalar(std::string_view text) {
  beforeValue();
  out_ += text;
}

void JsonStreamWriter::value(int64_t number) {
  // 24 bytes hold any int64_t, the longest being INT64_MIN at 20 characters, so to_chars cannot
  // run out of room.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  scalar(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

void JsonStreamWriter::value(double number) {
  if (!std::isfinite(number)) throw JsonWriteError("Unable to encode a non-finite number in JSON");
  char buffer[64];
  // Shortest text that reads back to the same double; whole values have no fraction.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  scalar(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

void JsonStreamWriter::value(std::string_view text) {
  beforeValue();
  writeString(out_, text);
}

void JsonStreamWriter::open(char bracket) {
  beforeValue();
  out_ += bracket;
  counts_.push_back(0);
}

// Calling this with no container open is undefined, since counts_.back() on an empty vector is.
void JsonStreamWriter::close(char bracket) {
  const size_t count = counts_.back();
  counts_.pop_back();
  // An empty container closes on the same line as it opened, giving "[]" or "{}". Otherwise the
  // bracket goes on its own line, indented to the parent's depth.
  if (count > 0) {
    out_ += '\n';
    out_.append(counts_.size() * 2, ' ');
  }
  out_ += bracket;
}

std::string writeJson(const JsonValue& root) {
  struct Frame {
    const JsonValue* container;
    size_t next;
  };
  JsonStreamWriter writer;
  // Frames of the containers still open, innermost last. An explicit stack means deep nesting
  // cannot overflow the call stack.
  std::vector<Frame> stack;

  // Writes a scalar whole; opens a container.
  auto emit = [&](const JsonValue& value) {
    switch (value.type()) {
      case JsonValue::Type::null:
        writer.null();
        return;
      case JsonValue::Type::boolean:
        writer.value(value.asBool());
        return;
      case JsonValue::Type::integer:
        writer.value(value.asInt());
        return;
      case JsonValue::Type::number:
        writer.value(value.asDouble());
        return;
      case JsonValue::Type::string:
        writer.value(std::string_view(value.asString()));
        return;
      case JsonValue::Type::array:
        writer.beginArray();
        stack.push_back(Frame{&value, 0});
        return;
      case JsonValue::Type::object:
        writer.beginObject();
        stack.push_back(Frame{&value, 0});
        return;
    }
  };

  emit(root);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const JsonValue& container = *frame.container;
    const bool isArray = container.type() == JsonValue::Type::array;
    // All entries written: the frame is popped and its bracket closed before the parent continues.
    if (frame.next == sizeOf(container)) {
      stack.pop_back();
      if (isArray) {
        writer.endArray();
      } else {
        writer.endObject();
      }
      continue;
    }
    // `next` is advanced before emit, because emit may push a frame and reallocate `stack`,
    // leaving `frame` dangling.
    const size_t index = frame.next++;
    if (isArray) {
      emit(container.asArray()[index]);
    } else {
      const auto& member = container.asObject()[index];
      writer.key(member.first);
      emit(member.second);
    }
  }
  // Moves the text out of the writer, which is discarded anyway.
  return std::move(writer.buffer());
}

std::string toSnakeCase(std::string_view fieldName) {
  std::string result;
  result.reserve(fieldName.size() + 4);
  for (char c : fieldName) {
    if (c >= 'A' && c <= 'Z') {
      // A capital at the start gets no underscore: "StartLine" becomes "start_line". Each capital
      // of a run is its own word: "URL" becomes "u_r_l". Non-ASCII bytes are kept as they are.
      if (!result.empty()) result += '_';
      result += static_cast<char>(c - 'A' + 'a');
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace kestrivane
