/*
 * xmlSafe copies text one sequence at a time, keeping allowed ASCII and whole well-formed UTF-8
 * sequences and writing U+FFFD for anything else. xmlReportText serialises a pugixml document
 * after writing its own declaration.
 */
#include "report/XmlText.h"

#include <sstream>

#include <pugixml.hpp>

#include "shared/Unicode.h"

namespace kestrivane {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // Zero marks continuation bytes and leads that can never start a well-formed sequence.
  return 0;
}

}  // namespace

std::string xmlSafe(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = sequenceLength(lead);
    if (length == 1) {
      const bool allowed = lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r';
      result += allowed ? std::string_view(&text[at], 1) : kReplacement;
      ++at;
      continue;
    }
    const std::string_view sequence = text.substr(at, length);
    if (length == 0 || sequence.size() < length || !unicode::isValidUtf8(sequence)) {
      result += kReplacement;
      // Only one byte is consumed, so each bad byte, or a sequence cut short at the end, yields
      // its own U+FFFD, and the next byte is tried as a lead.
      ++at;
      continue;
    }
    // U+FFFE and U+FFFF are well-formed but not XML characters.
    const bool nonCharacter = sequence == "\xEF\xBF\xBE" || sequence == "\xEF\xBF\xBF";
    result += nonCharacter ? kReplacement : sequence;
    at += length;
  }
  return result;
}

std::string xmlReportText(const pugi::xml_document& document) {
  std::ostringstream text;
  text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // format_no_declaration stops pugixml from writing a second declaration after the one above.
  document.save(text, "  ", pugi::format_default | pugi::format_no_declaration,
                pugi::encoding_utf8);
  return text.str();
}

}  // namespace kestrivane
