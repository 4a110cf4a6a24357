/*
 * Writes findings as JSON and converts timestamps to and from ISO 8601 text. Each object writer
 * walks a layout, built once in a function-local static, that holds the object's keys in both key
 * styles sorted by byte order. It switches on each member's field index to write the value and
 * passes the style down to nested objects. encodeTo checks every confidence first, then encodes
 * the array in rounds of up to threads × 512 findings, one piece per thread in a reused buffer,
 * and hands the pieces to the sink in order between "[" and "\n]". encode gathers the sink's
 * output into a string; encodeToString also checks that string is UTF-8.
 */
#include "shared/FindingsIO.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <limits>
#include <thread>
#include <utility>

#include "shared/InvalidUtf8Escape.h"
#include "shared/Unicode.h"

namespace kestrivane {
namespace {

// Every failure raised through this helper is a decodingFailed error; being [[noreturn]] lets
// callers use it on paths that must not fall through.
[[noreturn]] void fail(const std::string& message) {
  throw FindingsIOError(FindingsIOError::Kind::decodingFailed, message);
}

// fieldNames keeps the name as written; only snakeCase converts it, so the two styles can differ
// in spelling and in sort order.
std::string keyName(std::string_view field, KeyStyle style) {
  return style == KeyStyle::snakeCase ? toSnakeCase(field) : std::string(field);
}

// Returns false when the range runs past the end, so the format check can probe positions of a
// short text without reading out of bounds.
bool isDigits(std::string_view text, size_t from, size_t count) {
  if (from + count > text.size()) return false;
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Does no checking of its own: the range must already have passed isDigits. For example, "2024"
// from 0 with count 4 gives 2, 20, 202, 2024.
int number(std::string_view text, size_t from, size_t count) {
  int value = 0;
  for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

// Flooring to whole seconds truncates toward the past. The time of day is the remainder after
// flooring to days, so it lies in 00:00:00 to 23:59:59. For example, 1.9 s after the epoch gives
// "1970-01-01T00:00:01Z".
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
  // The zone is everything after the seconds, so fractional seconds such as ".5Z" match neither
  // branch and are rejected.
  std::string_view zone = text.substr(19);
  if (zone == "Z") {
    offsetMinutes = 0;
  } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && isDigits(zone, 1, 2) &&
             zone[3] == ':' && isDigits(zone, 4, 2) && number(zone, 1, 2) < 24 &&
             number(zone, 4, 2) < 60) {
    // For example, "+05:30" gives 5 × 60 + 30 = 330 minutes, and "-05:30" gives -330.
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
  // date.ok() rejects days that do not exist in their month, such as February 30. A leap second of
  // 60 is also rejected.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) invalid();
  auto local = sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
  // Subtracting the offset turns local time into UTC: 10:00:00+02:00 becomes 08:00:00 UTC.
  const auto utc = local - minutes{offsetMinutes};
  // The clock counts nanoseconds: dates outside about 1678 to 2262 do not fit, and converting
  // them would overflow.
  constexpr auto limit = duration_cast<seconds>(system_clock::duration::max());
  if (utc.time_since_epoch() > limit || utc.time_since_epoch() < -limit) invalid();
  return time_point_cast<system_clock::duration>(utc);
}

namespace {

// The members of one object in the order they are written: ascending by the key as spelled in
// the key style. `field` indexes the object's list of field names.
template <size_t N>
struct ObjectLayout {
  // The `field` value matches the position of the name in the list handed to layoutsFor, which is
  // also the value of the writer's local enum.
  struct Member {
    size_t field;
    std::string key;
  };
  std::array<Member, N> members;
};

// Fills one layout per key style, indexed by the enum's value, so this relies on snakeCase being 0
// and fieldNames being 1. Each style is sorted separately because converted keys may order
// differently.
template <size_t N>
std::array<ObjectLayout<N>, 2> layoutsFor(const std::array<std::string_view, N>& fields) {
  std::array<ObjectLayout<N>, 2> layouts;
  for (KeyStyle style : {KeyStyle::snakeCase, KeyStyle::fieldNames}) {
    auto& members = layouts[static_cast<size_t>(style)].members;
    for (size_t i = 0; i < N; ++i) members[i] = {i, keyName(fields[i], style)};
    std::sort(members.begin(), members.end(),
              [](const auto& a, const auto& b) { return a.key < b.key; });
  }
  return layouts;
}

template <size_t N>
const ObjectLayout<N>& layoutOf(const std::array<ObjectLayout<N>, 2>& layouts, KeyStyle style) {
  return layouts[static_cast<size_t>(style)];
}

// The enum must list the fields in the same order as the names passed to layoutsFor. Otherwise a
// key would be paired with the wrong value.
void writeLocation(JsonStreamWriter& out, const Location& location, KeyStyle style) {
  enum { file, startLine, startColumn, endLine, endColumn };
  static const auto layouts =
      layoutsFor<5>({"file", "startLine", "startColumn", "endLine", "endColumn"});
  out.beginObject();
  for (const auto& member : layoutOf(layouts, style).members) {
    out.key(member.key);
    switch (member.field) {
      case file:
        // A file name may hold bytes that are not UTF-8; the document must stay UTF-8.
        out.value(escapeInvalidUtf8(location.file));
        break;
      case startLine:
        out.value(location.startLine);
        break;
      case startColumn:
        out.value(location.startColumn);
        break;
      case endLine:
        out.value(location.endLine);
        break;
      case endColumn:
        out.value(location.endColumn);
        break;
    }
  }
  out.endObject();
}

void writeSnippet(JsonStreamWriter& out, const Snippet& snippet, KeyStyle style) {
  enum { code, startLine, endLine };
  static const auto layouts = layoutsFor<3>({"code", "startLine", "endLine"});
  out.beginObject();
  for (const auto& member : layoutOf(layouts, style).members) {
    out.key(member.key);
    switch (member.field) {
      case code:
        out.value(snippet.code);
        break;
      case startLine:
        out.value(snippet.startLine);
        break;
      case endLine:
        out.value(snippet.endLine);
        break;
    }
  }
  out.endObject();
}

// Every member other than summary is snippets. Since "snippets" sorts before "summary", the array
// is written first.
void writeEvidence(JsonStreamWriter& out, const Evidence& evidence, KeyStyle style) {
  enum { summary, snippets };
  static const auto layouts = layoutsFor<2>({"summary", "snippets"});
  out.beginObject();
  for (const auto& member : layoutOf(layouts, style).members) {
    out.key(member.key);
    if (member.field == summary) {
      out.value(evidence.summary);
      continue;
    }
    out.beginArray();
    for (const Snippet& snippet : evidence.snippets) writeSnippet(out, snippet, style);
    out.endArray();
  }
  out.endObject();
}

// Field 0 is "title" and field 1 is "url", the order of the names in the list.
void writeReference(JsonStreamWriter& out, const Reference& reference, KeyStyle style) {
  static const auto layouts = layoutsFor<2>({"title", "url"});
  out.beginObject();
  for (const auto& member : layoutOf(layouts, style).members) {
    out.key(member.key);
    out.value(member.field == 0 ? reference.title : reference.url);
  }
  out.endObject();
}

void writeFix(JsonStreamWriter& out, const Fix& fix, KeyStyle style) {
  enum { suggestion, patch, references };
  static const auto layouts = layoutsFor<3>({"suggestion", "patch", "references"});
  out.beginObject();
  for (const auto& member : layoutOf(layouts, style).members) {
    if (member.field == patch && !fix.patch) continue;  // an absent patch is left out
    out.key(member.key);
    switch (member.field) {
      case suggestion:
        out.value(fix.suggestion);
        break;
      case patch:
        out.value(*fix.patch);
        break;
      case references:
        out.beginArray();
        for (const Reference& reference : fix.references) writeReference(out, reference, style);
        out.endArray();
        break;
    }
  }
  out.endObject();
}

}  // namespace

// The enum order must match the thirteen names below. createdAt goes through formatTimestamp, so
// sub-second precision is dropped from the output.
void writeFinding(JsonStreamWriter& out, const Finding& finding, KeyStyle style) {
  enum {
    id,
    title,
    description,
    severity,
    confidence,
    category,
    platform,
    framework,
    location,
    evidence,
    fix,
    fingerprint,
    createdAt
  };
  static const auto layouts = layoutsFor<13>(
      {"id", "title", "description", "severity", "confidence", "category", "platform", "framework",
       "location", "evidence", "fix", "fingerprint", "createdAt"});
  out.beginObject();
  for (const auto& member : layoutOf(layouts, style).members) {
    out.key(member.key);
    switch (member.field) {
      case id:
        out.value(finding.id());
        break;
      case title:
        out.value(finding.title());
        break;
      case description:
        out.value(finding.description());
        break;
      case severity:
        out.value(toText(finding.severity()));
        break;
      case confidence:
        out.value(finding.confidence());
        break;
      case category:
        out.value(toText(finding.category()));
        break;
      case platform:
        out.value(toText(finding.platform()));
        break;
      case framework:
        out.value(toText(finding.framework()));
        break;
      case location:
        writeLocation(out, finding.location(), style);
        break;
      case evidence:
        writeEvidence(out, finding.evidence(), style);
        break;
      case fix:
        writeFix(out, finding.fix(), style);
        break;
      case fingerprint:
        out.value(finding.fingerprint());
        break;
      case createdAt:
        out.value(formatTimestamp(finding.createdAt()));
        break;
    }
  }
  out.endObject();
}

namespace FindingsIO {

void encodeTo(const std::vector<Finding>& findings,
              const std::function<void(std::string_view)>& sink, size_t threads) {
  // The only value JSON cannot hold; checked first so a failure leaves nothing half-written.
  for (const Finding& finding : findings) {
    if (!std::isfinite(finding.confidence())) {
      throw FindingsIOError(FindingsIOError::Kind::encodingFailed,
                            "Unable to encode a non-finite number in JSON");
    }
  }
  // An empty list is written as "[]" in one call, without the line break that closes a non-empty
  // document.
  if (findings.empty()) {
    sink("[]");
    return;
  }
  // Rounds of pieces, one per thread, each a run of consecutive findings; the pieces of a
  // round are handed on in order, so memory stays a few pieces whatever the document size.
  constexpr size_t kFindingsPerPiece = 512;
  // A thread count of 0 is treated as 1.
  threads = std::max<size_t>(1, threads);
  std::vector<std::string> pieces(threads);
  // Encodes up to 512 findings starting at `begin` into the piece's slot. The writer is told the
  // index of its first finding so its output can follow the pieces before it. The buffer is moved
  // in and back out, so its allocation survives from one round to the next.
  auto encodePiece = [&](size_t piece, size_t begin) {
    auto writer = JsonStreamWriter::continuingTopLevelArray(begin);
    // Each piece's buffer is reused round after round: fresh memory is costly to touch.
    writer.buffer() = std::move(pieces[piece]);
    writer.buffer().clear();
    const size_t end = std::min(findings.size(), begin + kFindingsPerPiece);
    for (size_t i = begin; i < end; ++i) writeFinding(writer, findings[i], KeyStyle::snakeCase);
    pieces[piece] = std::move(writer.buffer());
  };
  sink("[");
  // For example, with 1300 findings and 4 threads, one round covers 0 to 2047: piece 0 takes 0–511
  // on the calling thread, helper 1 takes 512–1023 and helper 2 takes 1024–1299. Piece 3 would
  // start at 1536, past the end, so the loop breaks.
  for (size_t next = 0; next < findings.size(); next += threads * kFindingsPerPiece) {
    std::vector<std::thread> helpers;
    std::vector<std::exception_ptr> failures(threads);
    for (size_t piece = 1; piece < threads; ++piece) {
      const size_t begin = next + piece * kFindingsPerPiece;
      if (begin >= findings.size()) break;
      // `piece` and `begin` are captured by value; everything else is captured by reference, which
      // stays valid because every helper is joined before the round ends.
      helpers.emplace_back([&, piece, begin] {
        try {
          encodePiece(piece, begin);
        } catch (...) {
          failures[piece] = std::current_exception();
        }
      });
    }
    try {
      encodePiece(0, next);
    } catch (...) {
      failures[0] = std::current_exception();
    }
    // All helpers are joined before any exception is rethrown, so no thread is still writing into
    // `pieces`. The first failure in piece order wins, and by then the sink has already received
    // "[" and the earlier rounds.
    for (auto& helper : helpers) helper.join();
    for (const auto& failure : failures) {
      if (failure) std::rethrow_exception(failure);
    }
    // Helpers are started for consecutive pieces from 1 upward, so pieces 0 through helpers.size()
    // are exactly the ones filled this round.
    for (size_t piece = 0; piece <= helpers.size(); ++piece) sink(pieces[piece]);
  }
  sink("\n]");
}

// Uses the default of one thread and builds the whole document in memory.
std::string encode(const std::vector<Finding>& findings) {
  std::string text;
  encodeTo(findings, [&text](std::string_view piece) { text += piece; });
  return text;
}

// The check runs on the finished text, so on failure the whole document has already been built.
std::string encodeToString(const std::vector<Finding>& findings) {
  std::string text = encode(findings);
  if (!unicode::isValidUtf8(text)) {
    throw FindingsIOError(FindingsIOError::Kind::encodingFailed,
                          "The findings document is not valid UTF-8");
  }
  return text;
}

}  // namespace FindingsIO
}  // namespace kestrivane
