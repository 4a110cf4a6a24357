// Reading findings from JSON: the decoding half of FindingsIO.
#include <array>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/FindingsIO.h"
#include "shared/InvalidUtf8Escape.h"
#include "shared/JsonReader.h"

namespace kestrivane {
namespace {

using JsonType = simdjson::ondemand::json_type;
using Value = JsonReader::Value;

[[noreturn]] void fail(const std::string& message) {
  throw FindingsIOError(FindingsIOError::Kind::decodingFailed, message);
}

std::string keyName(std::string_view field, KeyStyle style) {
  return style == KeyStyle::snakeCase ? toSnakeCase(field) : std::string(field);
}

// Snake case back to a field name: "created_at" -> "createdAt". Keys without an inner "_" are
// kept as they are; leading and trailing underscores are kept.
std::string fromSnakeCase(std::string_view key) {
  size_t first = key.find_first_not_of('_');
  if (first == std::string_view::npos) return std::string(key);
  size_t last = key.find_last_not_of('_');
  std::string_view middle = key.substr(first, last - first + 1);
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start <= middle.size()) {
    size_t underscore = middle.find('_', start);
    if (underscore == std::string_view::npos) underscore = middle.size();
    if (underscore > start) words.push_back(middle.substr(start, underscore - start));
    start = underscore + 1;
  }
  if (words.size() <= 1) return std::string(key);
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  std::string result(key.substr(0, first));
  for (size_t w = 0; w < words.size(); ++w) {
    for (size_t i = 0; i < words[w].size(); ++i) {
      char c = words[w][i];
      result += (w > 0 && i == 0) ? upper(c) : lower(c);
    }
  }
  result += key.substr(last + 1);
  return result;
}

// What one member of an object held, kept until the whole object is read and the field is
// asked for: its value when it had the type the field needs; otherwise the type it needs, or
// the failure of the nested object it held. None of these: the member was missing.
template <typename T>
struct Slot {
  std::optional<T> value;
  const char* expected = nullptr;
  std::exception_ptr failure;
};

// Where one object sits in the document, for error messages: the parent object and the key in
// it, or for array elements the array's place and the element's index. The path is only
// spelled out when a message needs it.
class Place {
 public:
  Place(KeyStyle style, int64_t index) : style_(style), index_(index) {}
  Place(const Place& parent, std::string_view key, int64_t index = -1)
      : style_(parent.style_), parent_(&parent), key_(key), index_(index) {}

  KeyStyle style() const { return style_; }

  // The value a field of this object held, or the failure that says why there is none.
  template <typename T>
  T take(Slot<T>& slot, std::string_view field) const {
    if (slot.value) return std::move(*slot.value);
    if (slot.failure) std::rethrow_exception(slot.failure);
    if (slot.expected) {
      fail("Expected " + std::string(slot.expected) + " for key '" + keyName(field, style_) +
           "' at " + where());
    }
    fail("Missing key '" + keyName(field, style_) + "' at " + where());
  }

  template <typename Enum>
  Enum enumeration(Slot<std::string_view>& slot, std::string_view field,
                   std::optional<Enum> (*fromText)(std::string_view)) const {
    const std::string_view text = take(slot, field);
    const std::optional<Enum> value = fromText(text);
    if (!value) {
      fail("Unknown value '" + std::string(text) + "' for key '" + keyName(field, style_) +
           "' at " + where());
    }
    return *value;
  }

  [[noreturn]] void notAnObject() const { fail("Expected an object at " + where()); }

 private:
  std::string path() const {
    std::string path;
    if (parent_ != nullptr) {
      path = parent_->path();
      path += '.';
      path += keyName(key_, style_);
    }
    if (index_ >= 0) {
      path += '[';
      path += std::to_string(index_);
      path += ']';
    }
    return path;
  }

  std::string where() const {
    std::string place = path();
    return place.empty() ? "the top level" : place;
  }

  KeyStyle style_;
  const Place* parent_ = nullptr;
  std::string_view key_;
  int64_t index_;
};

// The index in `fields` of the field that `key` names, or fields.size().
template <size_t N>
size_t fieldNamed(std::string_view key, const std::array<std::string_view, N>& fields,
                  KeyStyle style) {
  std::string converted;
  if (style == KeyStyle::snakeCase && key.find('_') != std::string_view::npos) {
    converted = fromSnakeCase(key);
    key = converted;
  }
  for (size_t i = 0; i < N; ++i) {
    if (fields[i] == key) return i;
  }
  return N;
}

// Reads the members of an object front to back and hands each that names one of `fields` and
// counts to `read(field, value)`: of a repeated key the later one, of two keys naming the same
// field ("startLine" and "start_line") the one first in byte order, whatever the document
// order. Other values are only checked. A value that is no object is checked, then fails.
template <size_t N, typename Read>
void readMembers(Value object, const Place& place, const std::array<std::string_view, N>& fields,
                 Read&& read) {
  if (object.type().value() != JsonType::object) {
    JsonReader::check(object);
    place.notAnObject();
  }
  std::array<std::optional<std::string_view>, N> countingKeys;
  for (auto field : object.get_object()) {
    const std::string_view key = field.unescaped_key().value();
    const size_t index = fieldNamed(key, fields, place.style());
    Value value = field.value();
    if (index == N || (countingKeys[index] && key > *countingKeys[index])) {
      JsonReader::check(value);
      continue;
    }
    countingKeys[index] = key;
    read(index, value);
  }
}

// The readers of one member's value into its slot. A value of another type is still checked.
// Texts point into the reader's buffer, valid while the document is read.

void readText(Slot<std::string_view>& slot, Value value) {
  slot = {};
  if (value.type().value() == JsonType::string) {
    slot.value = value.get_string().value();
    return;
  }
  JsonReader::check(value);
  slot.expected = "a string";
}

// An absent text: null reads as if the member were missing.
void readOptionalText(Slot<std::string_view>& slot, Value value) {
  if (JsonReader::readNull(value)) {
    slot = {};
    return;
  }
  readText(slot, value);
}

std::optional<int64_t> wholeNumber(const JsonNumber& number) {
  constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  switch (number.kind) {
    case JsonNumber::Kind::integer:
      return number.integer;
    case JsonNumber::Kind::unsignedInteger:
      if (number.unsignedInteger <= kMax) return static_cast<int64_t>(number.unsignedInteger);
      return std::nullopt;
    default:
      // Whole numbers written with a fraction or an exponent still name an integer.
      if (std::trunc(number.floating) == number.floating &&
          number.floating >= -9.2233720368547758e18 && number.floating < 9.2233720368547758e18) {
        return static_cast<int64_t>(number.floating);
      }
      return std::nullopt;
  }
}

void readInteger(Slot<int64_t>& slot, Value value) {
  slot = {};
  if (value.type().value() == JsonType::number) {
    slot.value = wholeNumber(JsonReader::number(value));
  } else {
    JsonReader::check(value);
  }
  if (!slot.value) slot.expected = "an integer";
}

void readNumber(Slot<double>& slot, Value value) {
  slot = {};
  if (value.type().value() == JsonType::number) {
    slot.value = JsonReader::number(value).asDouble();
    return;
  }
  JsonReader::check(value);
  slot.expected = "a number";
}

// A nested object, read whole by `readObject`; its failure waits in the slot.
template <typename T, typename ReadObject>
void readNested(Slot<T>& slot, Value value, const Place& place, ReadObject&& readObject) {
  slot = {};
  try {
    slot.value = readObject(value, place);
  } catch (const FindingsIOError&) {
    slot.failure = std::current_exception();
  }
}

// An array of objects, each read by `readElement`; the first element that fails waits in the
// slot, and the elements after it are only checked.
template <typename T, typename ReadElement>
void readObjects(Slot<std::vector<T>>& slot, Value value, const Place& parent, std::string_view key,
                 ReadElement&& readElement) {
  slot = {};
  if (value.type().value() != JsonType::array) {
    JsonReader::check(value);
    slot.expected = "an array";
    return;
  }
  std::vector<T> elements;
  int64_t index = 0;
  for (auto element : value.get_array()) {
    Value elementValue = element.value();
    if (slot.failure) {
      JsonReader::check(elementValue);
      continue;
    }
    try {
      elements.push_back(readElement(elementValue, Place(parent, key, index++)));
    } catch (const FindingsIOError&) {
      slot.failure = std::current_exception();
    }
  }
  if (!slot.failure) slot.value = std::move(elements);
}

// Each object below is read in two steps: its members into slots, then its fields in a fixed
// order, so the error names the first faulty field in that order whatever the document order.

Location readLocation(Value value, const Place& place) {
  static constexpr std::array<std::string_view, 5> kFields{"file", "startLine", "startColumn",
                                                           "endLine", "endColumn"};
  Slot<std::string_view> file;
  std::array<Slot<int64_t>, 4> lines;  // the fields after "file"
  readMembers(value, place, kFields, [&](size_t field, Value member) {
    if (field == 0) return readText(file, member);
    readInteger(lines[field - 1], member);
  });
  // A file name that was not UTF-8 comes back as the bytes it was written from.
  return Location{unescapeInvalidUtf8(place.take(file, kFields[0])),
                  place.take(lines[0], kFields[1]), place.take(lines[1], kFields[2]),
                  place.take(lines[2], kFields[3]), place.take(lines[3], kFields[4])};
}

Snippet readSnippet(Value value, const Place& place) {
  static constexpr std::array<std::string_view, 3> kFields{"code", "startLine", "endLine"};
  Slot<std::string_view> code;
  std::array<Slot<int64_t>, 2> lines;
  readMembers(value, place, kFields, [&](size_t field, Value member) {
    if (field == 0) return readText(code, member);
    readInteger(lines[field - 1], member);
  });
  return Snippet{std::string(place.take(code, kFields[0])), place.take(lines[0], kFields[1]),
                 place.take(lines[1], kFields[2])};
}

Evidence readEvidence(Value value, const Place& place) {
  static constexpr std::array<std::string_view, 2> kFields{"summary", "snippets"};
  Slot<std::string_view> summary;
  Slot<std::vector<Snippet>> snippets;
  readMembers(value, place, kFields, [&](size_t field, Value member) {
    if (field == 0) return readText(summary, member);
    readObjects(snippets, member, place, kFields[1], readSnippet);
  });
  Evidence evidence;
  evidence.summary = place.take(summary, kFields[0]);
  evidence.snippets = place.take(snippets, kFields[1]);
  return evidence;
}

Reference readReference(Value value, const Place& place) {
  static constexpr std::array<std::string_view, 2> kFields{"title", "url"};
  std::array<Slot<std::string_view>, 2> texts;
  readMembers(value, place, kFields,
              [&](size_t field, Value member) { readText(texts[field], member); });
  return Reference{std::string(place.take(texts[0], kFields[0])),
                   std::string(place.take(texts[1], kFields[1]))};
}

Fix readFix(Value value, const Place& place) {
  static constexpr std::array<std::string_view, 3> kFields{"suggestion", "patch", "references"};
  Slot<std::string_view> suggestion, patch;
  Slot<std::vector<Reference>> references;
  readMembers(value, place, kFields, [&](size_t field, Value member) {
    if (field == 0) return readText(suggestion, member);
    if (field == 1) return readOptionalText(patch, member);
    readObjects(references, member, place, kFields[2], readReference);
  });
  Fix fix;
  fix.suggestion = place.take(suggestion, kFields[0]);
  if (patch.value || patch.expected) fix.patch = place.take(patch, kFields[1]);  // optional
  fix.references = place.take(references, kFields[2]);
  return fix;
}

Finding readFinding(Value value, const Place& place) {
  static constexpr std::array<std::string_view, 13> kFields{
      "id",        "title",    "description", "severity", "confidence",  "category", "platform",
      "framework", "location", "evidence",    "fix",      "fingerprint", "createdAt"};
  enum : size_t { confidenceField = 4, locationField = 8, evidenceField = 9, fixField = 10 };
  std::array<Slot<std::string_view>, 13> texts;  // the fields that hold text, by index
  Slot<double> confidence;
  Slot<Location> location;
  Slot<Evidence> evidence;
  Slot<Fix> fix;
  readMembers(value, place, kFields, [&](size_t field, Value member) {
    switch (field) {
      case confidenceField:
        return readNumber(confidence, member);
      case locationField:
        return readNested(location, member, Place(place, kFields[field]), readLocation);
      case evidenceField:
        return readNested(evidence, member, Place(place, kFields[field]), readEvidence);
      case fixField:
        return readNested(fix, member, Place(place, kFields[field]), readFix);
      default:
        return readText(texts[field], member);
    }
  });
  const auto text = [&](size_t field) {
    return std::string(place.take(texts[field], kFields[field]));
  };
  std::string id = text(0);
  std::string title = text(1);
  std::string description = text(2);
  const Severity severity = place.enumeration(texts[3], kFields[3], severityFromText);
  const double confidenceValue = place.take(confidence, kFields[confidenceField]);
  const IssueCategory category = place.enumeration(texts[5], kFields[5], issueCategoryFromText);
  const Platform platform = place.enumeration(texts[6], kFields[6], platformFromText);
  const Framework framework = place.enumeration(texts[7], kFields[7], frameworkFromText);
  Location locationValue = place.take(location, kFields[locationField]);
  Evidence evidenceValue = place.take(evidence, kFields[evidenceField]);
  Fix fixValue = place.take(fix, kFields[fixField]);
  std::string fingerprint = text(11);
  const Timestamp createdAt = parseTimestamp(place.take(texts[12], kFields[12]));
  // The stored confidence is kept as written; only the constructors clamp.
  return Finding::restore(std::move(id), std::move(title), std::move(description), severity,
                          confidenceValue, category, platform, framework, std::move(locationValue),
                          std::move(evidenceValue), std::move(fixValue), std::move(fingerprint),
                          createdAt);
}

using ReadMethod = void (JsonReader::*)(std::string_view, const JsonReader::Visit&);
using ReadRoot = std::function<void(std::optional<Value> root, std::exception_ptr& failure)>;

// Reads a document with `readRoot`, which keeps the first failure of the findings in `failure`
// and reads on, so that a fault in the JSON itself, wherever it is, is the one reported.
void readDocument(JsonReader& reader, ReadMethod readWith, std::string_view bytes,
                  const ReadRoot& readRoot) {
  std::exception_ptr failure;
  try {
    (reader.*readWith)(bytes, [&](std::optional<Value> root) { readRoot(root, failure); });
  } catch (const JsonParseError& error) {
    fail(std::string("The data is not valid JSON: ") + error.what());
  }
  if (failure) std::rethrow_exception(failure);
}

// The findings of a document's top-level array; the first failure waits in `failure`.
void readFindingArray(std::optional<Value> root, KeyStyle style, std::vector<Finding>& findings,
                      std::exception_ptr& failure) {
  if (!root || root->type().value() != JsonType::array) {
    if (root) JsonReader::check(*root);
    failure = std::make_exception_ptr(FindingsIOError(
        FindingsIOError::Kind::decodingFailed, "Expected an array of findings at the top level"));
    return;
  }
  simdjson::ondemand::array array = root->get_array();
  // A quick pass over the tokens: one allocation instead of a vector that grows, which for
  // large documents costs more.
  findings.reserve(array.count_elements());
  int64_t index = 0;
  for (auto element : array) {
    Value value = element.value();
    if (failure) {
      JsonReader::check(value);
      continue;
    }
    try {
      findings.push_back(readFinding(value, Place(style, index++)));
    } catch (const FindingsIOError&) {
      failure = std::current_exception();
    }
  }
}

std::vector<Finding> decodeFindings(JsonReader& reader, ReadMethod readWith, std::string_view bytes,
                                    KeyStyle style) {
  std::vector<Finding> findings;
  readDocument(reader, readWith, bytes,
               [&](std::optional<Value> root, std::exception_ptr& failure) {
                 readFindingArray(root, style, findings, failure);
               });
  return findings;
}

}  // namespace

Finding findingFromJson(std::string_view json, KeyStyle style) {
  std::optional<Finding> finding;
  JsonReader reader;
  readDocument(reader, &JsonReader::read, json,
               [&](std::optional<Value> root, std::exception_ptr& failure) {
                 const Place topLevel(style, -1);
                 try {
                   if (!root) topLevel.notAnObject();
                   finding = readFinding(*root, topLevel);
                 } catch (const FindingsIOError&) {
                   failure = std::current_exception();
                 }
               });
  return std::move(*finding);
}

namespace FindingsIO {

std::vector<Finding> decode(std::string_view bytes) {
  JsonReader reader;
  return decodeFindings(reader, &JsonReader::read, bytes, KeyStyle::snakeCase);
}

std::vector<Finding> decodeInPlace(JsonReader& reader, std::string_view bytes, KeyStyle style) {
  return decodeFindings(reader, &JsonReader::readInPlace, bytes, style);
}

}  // namespace FindingsIO
}  // namespace kestrivane
