#include "shared/FindingsIO.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "shared/Unicode.h"

namespace kestrivane {
namespace {

using nlohmann::json;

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

// Looks up the members of one JSON object by field name, with errors that say where.
class ObjectReader {
 public:
  ObjectReader(const json& value, KeyStyle style, std::string path)
      : style_(style), path_(std::move(path)) {
    if (!value.is_object()) fail("Expected an object at " + where());
    for (auto it = value.begin(); it != value.end(); ++it) {
      std::string field = style == KeyStyle::snakeCase ? fromSnakeCase(it.key()) : it.key();
      bool known = false;
      for (const auto& entry : members_) known = known || entry.first == field;
      if (!known) members_.emplace_back(std::move(field), &it.value());
    }
  }

  const json* find(std::string_view field) const {
    for (const auto& [name, value] : members_) {
      if (name == field) return value;
    }
    return nullptr;
  }

  const json& require(std::string_view field) const {
    const json* value = find(field);
    if (value == nullptr) fail("Missing key '" + keyName(field, style_) + "' at " + where());
    return *value;
  }

  std::string string(std::string_view field) const {
    const json& value = require(field);
    if (!value.is_string()) wrongType(field, "a string");
    return value.get<std::string>();
  }

  int64_t integer(std::string_view field) const {
    const json& value = require(field);
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
    if (value.is_number_unsigned()) {
      auto number = value.get<uint64_t>();
      if (number <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return static_cast<int64_t>(number);
      }
    } else if (value.is_number_float()) {
      double number = value.get<double>();
      // Whole numbers written with a fraction or an exponent still name an integer.
      if (std::trunc(number) == number && number >= -9.2233720368547758e18 &&
          number < 9.2233720368547758e18) {
        return static_cast<int64_t>(number);
      }
    }
    wrongType(field, "an integer");
  }

  double number(std::string_view field) const {
    const json& value = require(field);
    if (!value.is_number()) wrongType(field, "a number");
    return value.get<double>();
  }

  const json& array(std::string_view field) const {
    const json& value = require(field);
    if (!value.is_array()) wrongType(field, "an array");
    return value;
  }

  template <typename Enum>
  Enum enumeration(std::string_view field,
                   std::optional<Enum> (*fromText)(std::string_view)) const {
    std::string text = string(field);
    std::optional<Enum> value = fromText(text);
    if (!value) {
      fail("Unknown value '" + text + "' for key '" + keyName(field, style_) + "' at " + where());
    }
    return *value;
  }

  std::string childPath(std::string_view field) const {
    return path_ + "." + keyName(field, style_);
  }
  KeyStyle style() const { return style_; }

 private:
  [[noreturn]] void wrongType(std::string_view field, const char* expected) const {
    fail("Expected " + std::string(expected) + " for key '" + keyName(field, style_) + "' at " +
         where());
  }
  std::string where() const { return path_.empty() ? "the top level" : path_; }

  KeyStyle style_;
  std::string path_;
  std::vector<std::pair<std::string, const json*>> members_;
};

JsonValue locationToJson(const Location& location, KeyStyle style) {
  JsonValue object = JsonValue::object();
  object.set(keyName("file", style), location.file);
  object.set(keyName("startLine", style), location.startLine);
  object.set(keyName("startColumn", style), location.startColumn);
  object.set(keyName("endLine", style), location.endLine);
  object.set(keyName("endColumn", style), location.endColumn);
  return object;
}

JsonValue evidenceToJson(const Evidence& evidence, KeyStyle style) {
  JsonValue snippets = JsonValue::array();
  for (const Snippet& snippet : evidence.snippets) {
    JsonValue object = JsonValue::object();
    object.set(keyName("code", style), snippet.code);
    object.set(keyName("startLine", style), snippet.startLine);
    object.set(keyName("endLine", style), snippet.endLine);
    snippets.push(std::move(object));
  }
  JsonValue object = JsonValue::object();
  object.set(keyName("summary", style), evidence.summary);
  object.set(keyName("snippets", style), std::move(snippets));
  return object;
}

JsonValue fixToJson(const Fix& fix, KeyStyle style) {
  JsonValue references = JsonValue::array();
  for (const Reference& reference : fix.references) {
    JsonValue object = JsonValue::object();
    object.set(keyName("title", style), reference.title);
    object.set(keyName("url", style), reference.url);
    references.push(std::move(object));
  }
  JsonValue object = JsonValue::object();
  object.set(keyName("suggestion", style), fix.suggestion);
  if (fix.patch) object.set(keyName("patch", style), *fix.patch);
  object.set(keyName("references", style), std::move(references));
  return object;
}

Location locationFromJson(const ObjectReader& reader) {
  return Location{reader.string("file"), reader.integer("startLine"), reader.integer("startColumn"),
                  reader.integer("endLine"), reader.integer("endColumn")};
}

Evidence evidenceFromJson(const ObjectReader& reader) {
  Evidence evidence;
  evidence.summary = reader.string("summary");
  const json& snippets = reader.array("snippets");
  std::string base = reader.childPath("snippets");
  for (size_t i = 0; i < snippets.size(); ++i) {
    ObjectReader snippet(snippets[i], reader.style(), base + "[" + std::to_string(i) + "]");
    evidence.snippets.push_back(
        Snippet{snippet.string("code"), snippet.integer("startLine"), snippet.integer("endLine")});
  }
  return evidence;
}

Fix fixFromJson(const ObjectReader& reader) {
  Fix fix;
  fix.suggestion = reader.string("suggestion");
  if (const json* patch = reader.find("patch"); patch != nullptr && !patch->is_null()) {
    fix.patch = reader.string("patch");
  }
  const json& references = reader.array("references");
  std::string base = reader.childPath("references");
  for (size_t i = 0; i < references.size(); ++i) {
    ObjectReader reference(references[i], reader.style(), base + "[" + std::to_string(i) + "]");
    fix.references.push_back(Reference{reference.string("title"), reference.string("url")});
  }
  return fix;
}

bool isDigits(std::string_view text, size_t from, size_t count) {
  if (from + count > text.size()) return false;
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

int number(std::string_view text, size_t from, size_t count) {
  int value = 0;
  for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

std::string formatTimestamp(Timestamp time) {
  using namespace std::chrono;
  auto seconds = floor<std::chrono::seconds>(time);
  auto day = floor<days>(seconds);
  year_month_day date{day};
  hh_mm_ss clock{seconds - day};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return buffer;
}

Timestamp parseTimestamp(std::string_view text) {
  using namespace std::chrono;
  auto invalid = [&]() {
    fail("Expected date string to be ISO8601-formatted with whole seconds: '" + std::string(text) +
         "'");
  };
  // YYYY-MM-DDTHH:MM:SS then Z or +hh:mm / -hh:mm.
  if (text.size() < 20 || !isDigits(text, 0, 4) || text[4] != '-' || !isDigits(text, 5, 2) ||
      text[7] != '-' || !isDigits(text, 8, 2) || text[10] != 'T' || !isDigits(text, 11, 2) ||
      text[13] != ':' || !isDigits(text, 14, 2) || text[16] != ':' || !isDigits(text, 17, 2)) {
    invalid();
  }
  int offsetMinutes = 0;
  std::string_view zone = text.substr(19);
  if (zone == "Z") {
    offsetMinutes = 0;
  } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && isDigits(zone, 1, 2) &&
             zone[3] == ':' && isDigits(zone, 4, 2) && number(zone, 1, 2) < 24 &&
             number(zone, 4, 2) < 60) {
    offsetMinutes = number(zone, 1, 2) * 60 + number(zone, 4, 2);
    if (zone[0] == '-') offsetMinutes = -offsetMinutes;
  } else {
    invalid();
  }
  year_month_day date{year{number(text, 0, 4)}, month{static_cast<unsigned>(number(text, 5, 2))},
                      day{static_cast<unsigned>(number(text, 8, 2))}};
  int hour = number(text, 11, 2);
  int minute = number(text, 14, 2);
  int second = number(text, 17, 2);
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) invalid();
  auto local = sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
  const auto utc = local - minutes{offsetMinutes};
  // The clock counts nanoseconds: dates outside about 1678 to 2262 do not fit, and converting
  // them would overflow.
  constexpr auto limit = duration_cast<seconds>(system_clock::duration::max());
  if (utc.time_since_epoch() > limit || utc.time_since_epoch() < -limit) invalid();
  return time_point_cast<system_clock::duration>(utc);
}

JsonValue findingToJson(const Finding& finding, KeyStyle style) {
  JsonValue object = JsonValue::object();
  object.set(keyName("id", style), finding.id());
  object.set(keyName("title", style), finding.title());
  object.set(keyName("description", style), finding.description());
  object.set(keyName("severity", style), toText(finding.severity()));
  object.set(keyName("confidence", style), finding.confidence());
  object.set(keyName("category", style), toText(finding.category()));
  object.set(keyName("platform", style), toText(finding.platform()));
  object.set(keyName("framework", style), toText(finding.framework()));
  object.set(keyName("location", style), locationToJson(finding.location(), style));
  object.set(keyName("evidence", style), evidenceToJson(finding.evidence(), style));
  object.set(keyName("fix", style), fixToJson(finding.fix(), style));
  object.set(keyName("fingerprint", style), finding.fingerprint());
  object.set(keyName("createdAt", style), formatTimestamp(finding.createdAt()));
  return object;
}

namespace {

Finding findingFromJsonAt(const json& value, KeyStyle style, const std::string& path) {
  ObjectReader reader(value, style, path);
  std::string id = reader.string("id");
  std::string title = reader.string("title");
  std::string description = reader.string("description");
  Severity severity = reader.enumeration<Severity>("severity", severityFromText);
  double confidence = reader.number("confidence");
  IssueCategory category = reader.enumeration<IssueCategory>("category", issueCategoryFromText);
  Platform platform = reader.enumeration<Platform>("platform", platformFromText);
  Framework framework = reader.enumeration<Framework>("framework", frameworkFromText);
  Location location = locationFromJson(
      ObjectReader(reader.require("location"), style, reader.childPath("location")));
  Evidence evidence = evidenceFromJson(
      ObjectReader(reader.require("evidence"), style, reader.childPath("evidence")));
  Fix fix = fixFromJson(ObjectReader(reader.require("fix"), style, reader.childPath("fix")));
  std::string fingerprint = reader.string("fingerprint");
  Timestamp createdAt = parseTimestamp(reader.string("createdAt"));
  // The stored confidence is kept as written; only the constructors clamp.
  return Finding::restore(std::move(id), std::move(title), std::move(description), severity,
                          confidence, category, platform, framework, std::move(location),
                          std::move(evidence), std::move(fix), std::move(fingerprint), createdAt);
}

}  // namespace

Finding findingFromJson(const nlohmann::json& json, KeyStyle style) {
  return findingFromJsonAt(json, style, "");
}

namespace FindingsIO {

std::string encode(const std::vector<Finding>& findings) {
  JsonValue document = JsonValue::array();
  for (const Finding& finding : findings)
    document.push(findingToJson(finding, KeyStyle::snakeCase));
  try {
    return writeJson(document);
  } catch (const JsonWriteError& error) {
    throw FindingsIOError(FindingsIOError::Kind::encodingFailed, error.what());
  }
}

std::string encodeToString(const std::vector<Finding>& findings) {
  std::string text = encode(findings);
  if (!unicode::isValidUtf8(text)) {
    throw FindingsIOError(FindingsIOError::Kind::encodingFailed,
                          "The findings document is not valid UTF-8");
  }
  return text;
}

std::vector<Finding> decode(std::string_view bytes) {
  json document;
  try {
    document = json::parse(bytes.begin(), bytes.end());
  } catch (const json::exception& error) {
    fail(std::string("The data is not valid JSON: ") + error.what());
  }
  if (!document.is_array()) fail("Expected an array of findings at the top level");
  std::vector<Finding> findings;
  findings.reserve(document.size());
  for (size_t i = 0; i < document.size(); ++i) {
    findings.push_back(
        findingFromJsonAt(document[i], KeyStyle::snakeCase, "[" + std::to_string(i) + "]"));
  }
  return findings;
}

}  // namespace FindingsIO
}  // namespace kestrivane
