#pragma once

#include <simdjson.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrivane {

// A text that is not JSON. `what()` says what is wrong and, where the reader knows it, where:
// "malformed array or object at byte 12".
class JsonParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A JSON number as written: integers without fraction or exponent are `integer` when int64_t
// holds them and `unsignedInteger` when only uint64_t does; everything else, and integers too
// large for 64 bits (kept as doubles, as other readers do), is `floating`.
struct JsonNumber {
  enum class Kind { integer, unsignedInteger, floating };
  Kind kind = Kind::integer;
  int64_t integer = 0;
  uint64_t unsignedInteger = 0;
  double floating = 0;

  double asDouble() const;
};

// Reads strict JSON (RFC 8259: no comments, no trailing commas, valid UTF-8, nothing after the
// top-level value) with simdjson's On-Demand parser. One pass indexes the whole document,
// checking its UTF-8 and its strings' bytes; then the caller reads the values it wants front to
// back, and each value is parsed and checked as it is read. Values the caller passes over are
// only stepped over, so a strict reader hands them to check(). One reader per thread: it keeps
// its buffers from one document to the next.
class JsonReader {
 public:
  // One value of a document being read: simdjson's On-Demand value. Values are read front to
  // back, each once; reading one that is not JSON throws simdjson_error, which read() turns
  // into a JsonParseError.
  using Value = simdjson::ondemand::value;
  // Gets the top-level value when it is an array or an object; std::nullopt when it is a scalar
  // (checked already: the On-Demand API reads top-level scalars only through the document).
  using Visit = std::function<void(std::optional<Value> root)>;

  // Reads `text` with `visit`, then checks that only whitespace follows the top-level value.
  // Faults in the JSON throw JsonParseError, also those met while `visit` reads; whatever else
  // `visit` throws passes through. The text is copied into the reader's padded buffer first.
  void read(std::string_view text, const Visit& visit);
  // The same where the text lies: kReadAhead readable bytes must follow it (readWholeFile and
  // MappedFile leave them, and so does any slice of such a text). Values read from the document
  // that point into it (raw_json()) stay valid while the text does.
  void readInPlace(std::string_view text, const Visit& visit);

  // Where the bytes of a window of a text came from (see readArrayInWindows).
  class Window {
   public:
    // The bytes of the text that `view`, a view into the window (raw_json()), shows.
    std::string_view inText(std::string_view view) const {
      return {inText(view.data()), view.size()};
    }
    // The byte of the text that `position`, a byte of the window, came from.
    const char* inText(const char* position) const {
      return textStart_ + (position - windowStart_);
    }

   private:
    friend class JsonReader;
    Window(const char* windowStart, const char* textStart)
        : windowStart_(windowStart), textStart_(textStart) {}
    const char* windowStart_;
    const char* textStart_;  // the same byte in the text
  };
  using ReadElement = std::function<void(Value element, const Window& window)>;

  // Reads a text whose top level is an array with `read`, element by element, a window of about
  // `windowSize` bytes at a time. simdjson keeps four bytes for each token it indexes, so a
  // large text read whole costs far more fresh memory than its windows do. Windows end at line
  // breaks, which no JSON string holds raw; a text without them is read whole. An element that
  // a window cuts short fails to read and is read again from the next window, so `read` must
  // keep nothing from a reading that throws, and it must read each element to its end. Faults
  // in the JSON throw JsonParseError as readInPlace() does, whose conditions `text` meets.
  void readArrayInWindows(std::string_view text, const ReadElement& read,
                          size_t windowSize = kWindowSize);

  // Reads `value` to its end, checking that it is JSON all through. Containers nested more than
  // kMaxDepth levels deep inside it fail the document.
  static void check(Value value);
  static JsonNumber number(Value value);
  // True, having read it, when `value` is null; false, reading nothing, for any other type.
  static bool readNull(Value value);

  static constexpr int kMaxDepth = 1024;
  static constexpr size_t kWindowSize = 1 << 20;

 private:
  // Reads `window` of a text in place; positions in messages are those of the text.
  void readWindow(std::string_view window, const Window& origin, const char* textStart,
                  const Visit& visit);
  // Copies `parts` into the buffer back to back, with kReadAhead bytes after them.
  std::string_view fillBuffer(std::initializer_list<std::string_view> parts);

  simdjson::ondemand::parser parser_;
  std::string buffer_;  // copies of texts and windows, with room after them
};

}  // namespace kestrivane
