#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shared/Finding.h"
#include "shared/JsonWriter.h"

namespace kestrivane {

class JsonReader;

// How the keys of a finding's JSON form are named: snake case in findings files
// ("start_line"), field names in the result cache ("startLine").
enum class KeyStyle { snakeCase, fieldNames };

// Every failure of this module is thrown as a FindingsIOError. `kind()` tells encoding from
// decoding failures; `what()` says what went wrong (for decoding: where in the document).
// A failed decode yields nothing: there are no partial results.
class FindingsIOError : public std::runtime_error {
 public:
  enum class Kind { encodingFailed, decodingFailed };
  FindingsIOError(Kind kind, const std::string& message)
      : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// Writes the JSON form of one finding, keys named in `style`, members in ascending key order,
// `createdAt` as whole-second UTC ISO 8601 text, `patch` left out when absent.
void writeFinding(JsonStreamWriter& out, const Finding& finding, KeyStyle style);

// Reads the JSON form of one finding. With snakeCase, keys are converted from snake case to
// field names first (keys without "_" are taken unchanged, so field-name documents read too);
// with fieldNames, keys must be the field names. Unknown keys are ignored (their values must
// still be JSON); of a repeated key the later value counts, of two keys naming the same field
// the one first in byte order. Text that is not JSON, a missing key, a value of the wrong type,
// an unknown enumeration text or a timestamp that is not a whole-second date-time throws
// FindingsIOError (decodingFailed); with several faults, one in the JSON itself is reported
// first, then the first faulty field in the order of the type's fields.
Finding findingFromJson(std::string_view json, KeyStyle style);

// "2026-01-02T03:04:05Z": UTC, truncated to the whole second.
std::string formatTimestamp(Timestamp time);
// Accepts an ISO 8601 internet date-time with whole seconds ("Z" or a "+hh:mm" offset);
// fractional seconds and date-only texts are rejected. Throws FindingsIOError.
Timestamp parseTimestamp(std::string_view text);

namespace FindingsIO {

// The findings document (a JSON array of findings, snake-case keys, sorted keys, "\/"
// escaping, two-space pretty printing, no trailing line break).
std::string encode(const std::vector<Finding>& findings);
// The same document handed to `sink` in pieces, so a large document never has to be held
// whole; `threads` threads encode consecutive pieces side by side. Throws encodingFailed
// before any piece for a finding that JSON cannot hold.
void encodeTo(const std::vector<Finding>& findings,
              const std::function<void(std::string_view)>& sink, size_t threads = 1);
// Same document; throws encodingFailed when the text is not valid UTF-8.
std::string encodeToString(const std::vector<Finding>& findings);
// Reads a findings document; throws decodingFailed when it is not valid JSON, its top level is
// not an array, or any element is not a valid finding.
std::vector<Finding> decode(std::string_view bytes);
// The same where the bytes lie, read with `reader` (which keeps its buffers for the next
// document): kReadAhead readable bytes must follow them, as they do after the texts of
// readWholeFile and MappedFile. `style` names the keys: the result cache uses field names.
std::vector<Finding> decodeInPlace(JsonReader& reader, std::string_view bytes, KeyStyle style);

}  // namespace FindingsIO

}  // namespace kestrivane
