#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrivane {

class JsonParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A read-only JSON document (RFC 8259, strict: no comments, no trailing commas, valid UTF-8,
// nothing after the top-level value) parsed in one pass into a flat pre-order array of values.
// Built for large documents that are read once, such as the result cache index: no allocation
// per value, strings without escapes point into the input, and no recursion, so nesting depth
// is limited only by memory. The input text must outlive the document.
class JsonDocument {
 public:
  enum class Type : uint8_t {
    null,
    boolean,
    integer,
    unsignedInteger,
    number,
    string,
    array,
    object
  };

 private:
  friend class JsonParser;
  struct Node {
    Type type = Type::null;
    bool ownedText = false;  // string text lives in `decoded_`, not in the input
    bool unparsed = false;   // a container skipped by bracket matching: no children
    uint32_t count = 0;      // elements or members
    uint32_t end = 0;        // index one past this value's subtree
    union {
      bool boolean;
      int64_t integer;
      uint64_t unsignedInteger;
      double number;
      struct {
        uint32_t offset;
        uint32_t length;
      } text;  // strings: the text; arrays and objects: their span in the input
    } scalar{};
  };

 public:
  // A light handle to one value of a document.
  class Value {
   public:
    Value(const JsonDocument* document, uint32_t index) : document_(document), index_(index) {}

    Type type() const { return node().type; }
    bool isNull() const { return type() == Type::null; }
    bool isBool() const { return type() == Type::boolean; }
    bool isString() const { return type() == Type::string; }
    bool isArray() const { return type() == Type::array; }
    bool isObject() const { return type() == Type::object; }
    // Integers as written without fraction or exponent; negative ones are `integer`, the
    // others `unsignedInteger`.
    bool isInteger() const { return type() == Type::integer || type() == Type::unsignedInteger; }
    bool isUnsigned() const { return type() == Type::unsignedInteger; }
    bool isFloat() const { return type() == Type::number; }
    bool isNumber() const { return isInteger() || isFloat(); }

    bool asBool() const { return node().scalar.boolean; }
    int64_t asInt() const { return node().scalar.integer; }
    uint64_t asUnsigned() const { return node().scalar.unsignedInteger; }
    // Any number as a double.
    double asDouble() const;
    // The decoded text of a string (or of a member key).
    std::string_view asString() const;

    bool unparsed() const { return node().unparsed; }
    // The exact text of an array or object in the input, brackets included.
    std::string_view sourceText() const;

    // Elements of an array, or members of an object.
    uint32_t size() const { return node().count; }
    // The element at `position` of an array; linear in `position`, so walk whole arrays with
    // forEachElement.
    Value element(uint32_t position) const;

    // Members of an object, in document order.
    template <typename Visit>
    void forEachMember(Visit&& visit) const {
      uint32_t key = index_ + 1;
      for (uint32_t i = 0; i < node().count; ++i) {
        const Value value(document_, key + 1);
        visit(Value(document_, key).asString(), value);
        key = value.node().end;
      }
    }
    template <typename Visit>
    void forEachElement(Visit&& visit) const {
      uint32_t child = index_ + 1;
      for (uint32_t i = 0; i < node().count; ++i) {
        const Value value(document_, child);
        visit(value);
        child = value.node().end;
      }
    }

   private:
    friend class JsonDocument;
    const Node& node() const { return document_->nodes_[index_]; }
    const JsonDocument* document_;
    uint32_t index_;
  };

  // Throws JsonParseError naming the byte offset of the fault.
  static JsonDocument parse(std::string_view text);
  // The same into an existing document, reusing its storage (for many small documents in a
  // row). On failure the document is left empty.
  static void parseInto(JsonDocument& document, std::string_view text);

  // Reads a document whose top level is an array one element at a time: each element is
  // handed to `visit` as the root of a document of its own, valid only during the call. Memory
  // stays that of the largest element. Throws JsonParseError, also when the top level is not
  // an array; elements before the fault have been visited by then.
  // Arrays and objects nested `parseDepth` levels inside an element (1: the element's own
  // members) are only matched up by their brackets, not parsed or checked: they are
  // `unparsed()` and offer their sourceText() alone. Parse that text when it is needed.
  static void forEachArrayElement(std::string_view text, const std::function<void(Value)>& visit,
                                  uint32_t parseDepth = UINT32_MAX);

  Value root() const { return Value(this, 0); }

 private:
  std::string_view input_;
  std::string decoded_;  // strings that held escapes, decoded, back to back
  std::vector<Node> nodes_;
};

}  // namespace kestrivane
