/*
 * Builds finding fingerprints: a text joining the rule id, a shortened file path, the line, the
 * column and the title is hashed with SHA-256 through OpenSSL's EVP_Digest and returned as
 * lower-case hex. The path keeps only its last three non-empty "/"-separated pieces.
 */
#include "shared/Fingerprint.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace kestrivane::Fingerprint {
namespace {

// The last three non-empty "/"-separated pieces, so the fingerprint survives a move of the
// checkout and the switch between absolute and relative paths.
std::string shortPath(std::string_view file) {
  // Empty pieces from doubled, leading or trailing slashes are dropped, so "/a/b//c/d.swift" keeps
  // "b/c/d.swift". An empty path gives an empty string.
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (start <= file.size()) {
    size_t slash = file.find('/', start);
    if (slash == std::string_view::npos) slash = file.size();
    if (slash > start) pieces.push_back(file.substr(start, slash - start));
    start = slash + 1;
  }
  size_t first = pieces.size() > 3 ? pieces.size() - 3 : 0;
  std::string result;
  for (size_t i = first; i < pieces.size(); ++i) {
    if (i > first) result += '/';
    result += pieces[i];
  }
  return result;
}

}  // namespace

// Hashing failure throws std::runtime_error rather than a module-specific error. A SHA-256 digest
// is 32 bytes, so the result is 64 hex characters, high nibble first.
std::string sha256Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 digest failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0f];
  }
  return hex;
}

// The labels and "|" separators keep the parts apart, so a title that contains digits cannot be
// confused with the column.
std::string generate(std::string_view ruleId, std::string_view file, int64_t startLine,
                     int64_t startColumn, std::string_view title) {
  std::string identity;
  identity.reserve(ruleId.size() + file.size() + title.size() + 48);
  identity += "rule:";
  identity += ruleId;
  identity += "|file:";
  identity += shortPath(file);
  identity += "|line:";
  identity += std::to_string(startLine);
  identity += "|col:";
  identity += std::to_string(startColumn);
  identity += "|title:";
  identity += title;
  return sha256Hex(identity);
}

}  // namespace kestrivane::Fingerprint
