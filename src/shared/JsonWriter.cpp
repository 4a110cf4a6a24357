#include "shared/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kestrivane {

JsonValue JsonValue::object() {
  JsonValue value;
  value.value_ = ObjectBox{};
  return value;
}

JsonValue& JsonValue::operator[](std::string_view key) {
  if (isNull()) value_ = ObjectBox{};
  Object& members = std::get<ObjectBox>(value_).members;
  auto it =
      std::lower_bound(members.begin(), members.end(), key,
                       [](const Member& member, std::string_view k) { return member.first < k; });
  if (it == members.end() || it->first != key) {
    it = members.insert(it, Member{std::string(key), JsonValue()});
  }
  return it->second;
}

JsonValue& JsonValue::set(std::string_view key, JsonValue value) {
  (*this)[key] = std::move(value);
  return *this;
}

JsonValue& JsonValue::push(JsonValue value) {
  if (isNull()) value_ = Array{};
  std::get<Array>(value_).push_back(std::move(value));
  return *this;
}

namespace {

void writeString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '/':
        out += "\\/";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0x0f];
        } else {
          out += c;
        }
      }
    }
  }
  out += '"';
}

void writeDouble(std::string& out, double value) {
  if (!std::isfinite(value)) throw JsonWriteError("Unable to encode a non-finite number in JSON");
  char buffer[64];
  // Shortest text that reads back to the same double; whole values have no fraction.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void indent(std::string& out, size_t depth) {
  out += '\n';
  out.append(depth * 2, ' ');
}

size_t sizeOf(const JsonValue& value) {
  return value.type() == JsonValue::Type::array ? value.asArray().size() : value.asObject().size();
}

}  // namespace

std::string writeJson(const JsonValue& root) {
  struct Frame {
    const JsonValue* container;
    size_t next;
  };
  std::string out;
  std::vector<Frame> stack;

  // Writes a scalar or an empty container whole; opens a non-empty container.
  auto emit = [&](const JsonValue& value) {
    switch (value.type()) {
      case JsonValue::Type::null:
        out += "null";
        return;
      case JsonValue::Type::boolean:
        out += value.asBool() ? "true" : "false";
        return;
      case JsonValue::Type::integer:
        out += std::to_string(value.asInt());
        return;
      case JsonValue::Type::number:
        writeDouble(out, value.asDouble());
        return;
      case JsonValue::Type::string:
        writeString(out, value.asString());
        return;
      case JsonValue::Type::array:
      case JsonValue::Type::object: {
        bool isArray = value.type() == JsonValue::Type::array;
        if (sizeOf(value) == 0) {
          out += isArray ? "[]" : "{}";
          return;
        }
        out += isArray ? '[' : '{';
        stack.push_back(Frame{&value, 0});
        return;
      }
    }
  };

  emit(root);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const JsonValue& container = *frame.container;
    bool isArray = container.type() == JsonValue::Type::array;
    if (frame.next == sizeOf(container)) {
      stack.pop_back();
      indent(out, stack.size());
      out += isArray ? ']' : '}';
      continue;
    }
    size_t index = frame.next++;
    if (index > 0) out += ',';
    indent(out, stack.size());
    if (isArray) {
      emit(container.asArray()[index]);
    } else {
      const auto& member = container.asObject()[index];
      writeString(out, member.first);
      out += " : ";
      emit(member.second);
    }
  }
  return out;
}

std::string toSnakeCase(std::string_view fieldName) {
  std::string result;
  result.reserve(fieldName.size() + 4);
  for (char c : fieldName) {
    if (c >= 'A' && c <= 'Z') {
      if (!result.empty()) result += '_';
      result += static_cast<char>(c - 'A' + 'a');
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace kestrivane
