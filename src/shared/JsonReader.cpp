#include "shared/JsonReader.h"

#include <algorithm>
#include <utility>

#include "shared/FileIO.h"

namespace kestrivane {

namespace ondemand = simdjson::ondemand;
using Value = JsonReader::Value;

static_assert(kReadAhead >= simdjson::SIMDJSON_PADDING,
              "simdjson reads this far past a document's end");

namespace {

const char* describe(simdjson::error_code error) {
  switch (error) {
    case simdjson::UTF8_ERROR:
      return "invalid UTF-8";
    case simdjson::UNCLOSED_STRING:
      return "unterminated string";
    case simdjson::UNESCAPED_CHARS:
      return "control character in string";
    case simdjson::STRING_ERROR:
      return "invalid string escape";
    case simdjson::NUMBER_ERROR:
    case simdjson::NUMBER_OUT_OF_RANGE:
      return "invalid number";
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR:
      return "invalid literal";
    case simdjson::INCORRECT_TYPE:
      return "invalid value";
    case simdjson::TAPE_ERROR:
    case simdjson::INCOMPLETE_ARRAY_OR_OBJECT:
      return "malformed array or object";
    case simdjson::DEPTH_ERROR:
      return "nested too deeply";
    case simdjson::EMPTY:
      return "no value";
    case simdjson::TRAILING_CONTENT:
      return "unexpected text after the document";
    case simdjson::CAPACITY:
      return "document too large";
    default:
      return simdjson::error_message(error);
  }
}

[[noreturn]] void fail(simdjson::error_code error, std::optional<size_t> offset) {
  std::string message = describe(error);
  if (offset) message += " at byte " + std::to_string(*offset);
  throw JsonParseError(message);
}

// Top-level scalars are read through the document, not as values.
void checkScalar(ondemand::document& document, ondemand::json_type type) {
  switch (type) {
    case ondemand::json_type::number: {
      ondemand::number number;
      const auto error = document.get_number().get(number);
      if (error == simdjson::NUMBER_ERROR) {
        (void)document.get_double().value();  // an integer too large for 64 bits
      } else if (error) {
        throw simdjson::simdjson_error(error);
      }
      return;
    }
    case ondemand::json_type::string:
      (void)document.get_string().value();
      return;
    case ondemand::json_type::boolean:
      (void)document.get_bool().value();
      return;
    default:
      if (!document.is_null().value()) throw simdjson::simdjson_error(simdjson::N_ATOM_ERROR);
  }
}

void checkValue(Value value, int depth) {
  if (depth > JsonReader::kMaxDepth) throw simdjson::simdjson_error(simdjson::DEPTH_ERROR);
  switch (value.type().value()) {
    case ondemand::json_type::array:
      for (auto element : value.get_array()) checkValue(element.value(), depth + 1);
      return;
    case ondemand::json_type::object:
      for (auto field : value.get_object()) {
        (void)field.unescaped_key().value();
        checkValue(field.value(), depth + 1);
      }
      return;
    case ondemand::json_type::number:
      JsonReader::number(value);
      return;
    case ondemand::json_type::string:
      (void)value.get_string().value();
      return;
    case ondemand::json_type::boolean:
      (void)value.get_bool().value();
      return;
    case ondemand::json_type::null:
      JsonReader::readNull(value);
      return;
  }
}

}  // namespace

double JsonNumber::asDouble() const {
  switch (kind) {
    case Kind::integer:
      return static_cast<double>(integer);
    case Kind::unsignedInteger:
      return static_cast<double>(unsignedInteger);
    default:
      return floating;
  }
}

std::string_view JsonReader::fillBuffer(std::initializer_list<std::string_view> parts) {
  size_t total = kReadAhead;
  for (std::string_view part : parts) total += part.size();
  // With room to spare, so that windows a little longer than the last need no fresh memory.
  if (buffer_.capacity() < total) buffer_.reserve(total + total / 2);
  buffer_.clear();
  for (std::string_view part : parts) buffer_ += part;
  const size_t size = buffer_.size();
  buffer_.append(kReadAhead, '\0');
  return std::string_view(buffer_).substr(0, size);
}

void JsonReader::read(std::string_view text, const Visit& visit) {
  const std::string_view copy = fillBuffer({text});
  readWindow(copy, Window(copy.data(), copy.data()), copy.data(), visit);
}

void JsonReader::readInPlace(std::string_view text, const Visit& visit) {
  readWindow(text, Window(text.data(), text.data()), text.data(), visit);
}

void JsonReader::readWindow(std::string_view window, const Window& origin, const char* textStart,
                            const Visit& visit) {
  const auto offset = [&](const char* position) {
    // A window's own opening bytes stand for the place where it starts in the text.
    position = std::max(position, origin.windowStart_);
    return static_cast<size_t>(origin.inText(position) - textStart);
  };
  const auto stoppedAt = [&](ondemand::document& document) {
    const char* position = nullptr;
    if (document.current_location().get(position) != simdjson::SUCCESS) {
      position = window.data() + window.size();
    }
    return offset(position);
  };
  // Grown ahead of need: texts of slowly rising sizes (windows, cache entries) would otherwise
  // each take fresh memory, which costs more than reading them.
  if (window.size() > parser_.capacity()) {
    const auto error = parser_.allocate(std::max(window.size(), 2 * parser_.capacity()));
    if (error) fail(error, std::nullopt);
  }
  ondemand::document document;
  const simdjson::padded_string_view padded(window, window.size() + kReadAhead);
  // Faults found while indexing (bad UTF-8, an unclosed string) carry no position.
  if (const auto error = parser_.iterate(padded).get(document)) fail(error, std::nullopt);
  try {
    const ondemand::json_type type = document.type().value();
    if (type == ondemand::json_type::array || type == ondemand::json_type::object) {
      visit(document.get_value().value());
    } else {
      checkScalar(document, type);
      visit(std::nullopt);
    }
  } catch (const simdjson::simdjson_error& error) {
    fail(error.error(), stoppedAt(document));
  }
  const char* end = nullptr;
  if (document.current_location().get(end) == simdjson::SUCCESS) {
    fail(simdjson::TRAILING_CONTENT, offset(end));
  }
}

void JsonReader::readArrayInWindows(std::string_view text, const ReadElement& read,
                                    size_t windowSize) {
  size_t from = 0;  // where the unread text begins: its start, or just past an element
  size_t size = windowSize;
  while (true) {
    const size_t cut = from + size < text.size() ? text.find('\n', from + size) : text.npos;
    const bool last = cut == text.npos;
    const std::string_view part = text.substr(from, (last ? text.size() : cut) - from);
    // After the first window a placeholder element takes the separator before the next one.
    // Before the last, the window's array ends in an element that opens one level more than it
    // closes: an element cut short, read or stepped over, cannot complete on it, while one that
    // completes ends where it does in the whole text.
    const std::string_view prefix = from == 0 ? "" : "[null";
    const std::string_view window =
        from == 0 && last ? text : fillBuffer({prefix, part, last ? "" : ",[{]"});
    const Window origin(window.data() + prefix.size(), text.data() + from);
    size_t next = from;
    try {
      readWindow(window, origin, text.data(), [&](std::optional<Value> root) {
        if (!root) throw simdjson::simdjson_error(simdjson::INCORRECT_TYPE);
        bool placeholder = from > 0;
        for (auto element : root->get_array()) {
          Value value = element.value();
          if (std::exchange(placeholder, false)) {
            readNull(value);
            continue;
          }
          read(value, origin);
          next = static_cast<size_t>(origin.inText(value.current_location().value()) - text.data());
        }
      });
      return;  // only the last window can read to its end
    } catch (const JsonParseError&) {
      if (last) throw;
    }
    // On from the first element not read whole; a window that read none is made larger.
    if (next > from) {
      from = next;
      size = windowSize;
    } else {
      size *= 2;
    }
  }
}

void JsonReader::check(Value value) {
  checkValue(value, 0);
}

JsonNumber JsonReader::number(Value value) {
  ondemand::number number;
  const auto error = value.get_number().get(number);
  if (error == simdjson::NUMBER_ERROR) {
    // Integers too large for 64 bits read as doubles; anything else that is no number fails.
    return JsonNumber{JsonNumber::Kind::floating, 0, 0, value.get_double().value()};
  }
  if (error) throw simdjson::simdjson_error(error);
  switch (number.get_number_type()) {
    case ondemand::number_type::signed_integer:
      return JsonNumber{JsonNumber::Kind::integer, number.get_int64(), 0, 0};
    case ondemand::number_type::unsigned_integer:
      return JsonNumber{JsonNumber::Kind::unsignedInteger, 0, number.get_uint64(), 0};
    default:
      return JsonNumber{JsonNumber::Kind::floating, 0, 0, number.get_double()};
  }
}

bool JsonReader::readNull(Value value) {
  if (value.type().value() != ondemand::json_type::null) return false;
  if (!value.is_null().value()) throw simdjson::simdjson_error(simdjson::N_ATOM_ERROR);
  return true;
}

}  // namespace kestrivane
