#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kestrivane {

// A JSON value built in memory and written by `writeJson`. Objects keep their members in
// ascending key order (byte order), so every document we write has sorted keys. The caller
// chooses the key style: field names ("startLine") or snake case (see `toSnakeCase`).
class JsonValue {
 public:
  using Array = std::vector<JsonValue>;
  using Member = std::pair<std::string, JsonValue>;
  using Object = std::vector<Member>;  // kept sorted by key, keys unique

  enum class Type { null, boolean, integer, number, string, array, object };

  JsonValue() = default;
  JsonValue(std::nullptr_t) {}
  JsonValue(bool value) : value_(value) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) JsonValue(T value) : value_(static_cast<int64_t>(value)) {}
  JsonValue(double value) : value_(value) {}
  JsonValue(std::string value) : value_(std::move(value)) {}
  JsonValue(std::string_view value) : value_(std::string(value)) {}
  JsonValue(const char* value) : value_(std::string(value)) {}
  JsonValue(Array value) : value_(std::move(value)) {}

  static JsonValue array() { return JsonValue(Array{}); }
  static JsonValue object();

  Type type() const { return static_cast<Type>(value_.index()); }
  bool isNull() const { return type() == Type::null; }

  // Object access: inserts the key (in sorted position) when missing. Turns a null value into
  // an empty object first.
  JsonValue& operator[](std::string_view key);
  // Object insertion or replacement; returns *this for chaining.
  JsonValue& set(std::string_view key, JsonValue value);
  // Appends to an array. Turns a null value into an empty array first.
  JsonValue& push(JsonValue value);

  bool asBool() const { return std::get<bool>(value_); }
  int64_t asInt() const { return std::get<int64_t>(value_); }
  double asDouble() const { return std::get<double>(value_); }
  const std::string& asString() const { return std::get<std::string>(value_); }
  const Array& asArray() const { return std::get<Array>(value_); }
  const Object& asObject() const { return std::get<ObjectBox>(value_).members; }

  bool operator==(const JsonValue&) const = default;

 private:
  struct ObjectBox {
    Object members;
    // Defined below: comparing members needs the complete JsonValue.
    bool operator==(const ObjectBox& other) const;
  };
  std::variant<std::monostate, bool, int64_t, double, std::string, Array, ObjectBox> value_;
};

inline bool JsonValue::ObjectBox::operator==(const ObjectBox& other) const {
  return members == other.members;
}

// Thrown by `writeJson` for a value JSON cannot hold (a NaN or infinite number).
class JsonWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Pretty prints `value`: two-space indentation, one member or element per line, " : " between
// key and value, "/" escaped as "\/", other characters escaped as JSON requires (non-ASCII
// text is written as is), `[]` and `{}` for empty containers, no trailing line break.
// Integers are written as integers; doubles in the shortest form that reads back to the same
// value, whole doubles without a fraction (1.0 is written as 1).
std::string writeJson(const JsonValue& value);

// Writes pretty-printed JSON as a stream of events, appending to a text buffer, for documents
// too large to build as a JsonValue first. Same layout as `writeJson`; the caller writes the
// members of every object in ascending key order. The caller may drain `buffer()` between
// values (to write a large document to a file in pieces).
class JsonStreamWriter {
 public:
  JsonStreamWriter() = default;

  // A writer for elements of a top-level array that is opened and closed elsewhere, written
  // as if `elementsBefore` elements preceded them. Pieces of one array encoded this way
  // (for example side by side) join into the same text as one writer would produce.
  static JsonStreamWriter continuingTopLevelArray(size_t elementsBefore) {
    JsonStreamWriter writer;
    writer.counts_.push_back(elementsBefore);
    return writer;
  }

  void beginArray() { open('['); }
  void endArray() { close(']'); }
  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  // The next member's key; its value follows.
  void key(std::string_view name);

  void null() { scalar("null"); }
  void value(bool flag) { scalar(flag ? "true" : "false"); }
  void value(int64_t number);
  void value(double number);  // throws JsonWriteError when not finite
  void value(std::string_view text);
  // Without this overload a string literal would pick the bool one.
  void value(const char* text) { value(std::string_view(text)); }

  // A value that is already JSON text (for example a piece of a document read earlier),
  // written as it is.
  void rawValue(std::string_view json) { scalar(json); }

  std::string& buffer() { return out_; }

 private:
  void beforeValue();
  void scalar(std::string_view text);
  void open(char bracket);
  void close(char bracket);

  std::string out_;
  std::vector<size_t> counts_;  // members or elements written, per open container
  bool afterKey_ = false;
};

// "startColumn" -> "start_column": every capital letter starts a new lower-case word.
std::string toSnakeCase(std::string_view fieldName);

}  // namespace kestrivane
