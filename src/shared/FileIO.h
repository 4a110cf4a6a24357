#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrivane {

// A file could not be read or written. `what()` names the path and the system's reason, e.g.
// "Could not write /out/report.md: Permission denied"; the command layer prints it after
// "Error: ".
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bytes that stay readable past the end of a text read by readWholeFile or MappedFile, so that
// readers which look ahead in blocks (the JSON reader) can use the text where it lies.
inline constexpr size_t kReadAhead = 64;

// Reads the whole file; the string keeps kReadAhead bytes of spare capacity. Throws FileError.
std::string readWholeFile(const std::filesystem::path& path);

// A whole file mapped read-only, for large files that are read once: no copy and no zero-filled
// buffer. Our own writers replace files by renaming, never by truncating in place, so the
// mapped content stays valid. kReadAhead zero bytes follow the text. Throws FileError.
class MappedFile {
 public:
  explicit MappedFile(const std::filesystem::path& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view text() const { return {data_, size_}; }

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
  size_t mappedSize_ = 0;  // the text and the read-ahead bytes after it
};

// Receives a document piece by piece; `ContentProducer` hands all pieces of one document to it.
using ByteSink = std::function<void(std::string_view)>;
using ContentProducer = std::function<void(const ByteSink&)>;

// Every output file is written whole or not at all. Creates missing parent directories, then
// writes `bytes` to a temporary file in the same directory (".NAME.PID.N.tmp"), flushes it to
// the device, checks that every byte arrived, and renames it over `path`. A failure (disk
// full, file-size limit, an unwritable directory) removes the temporary file, leaves any
// previous file at `path` intact and throws FileError, e.g. "Could not write /out/x.json:
// File too large".
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The same for a document produced in pieces, so it is never held whole. A producer that
// throws leaves any previous file intact too.
void writeFileAtomically(const std::filesystem::path& path, const ContentProducer& produce);

}  // namespace kestrivane
