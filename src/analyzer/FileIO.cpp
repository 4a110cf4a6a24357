/*
 * Reads and writes whole files with POSIX calls and turns every failure into a FileError naming
 * the action, the path and the strerror text. There are two writers. writeWholeFile truncates the
 * target and writes into it. writeFileAtomically writes a hidden temporary file in the same
 * directory and renames it over the target. Both create missing parent directories first and share
 * writeAll, which loops over partial writes.
 */
#include "analyzer/FileIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace kestrivane {
namespace {

// The message reads, for example, "Could not read /a/b: No such file or directory".
[[noreturn]] void failWith(const std::string& action, const std::filesystem::path& path,
                           int error) {
  throw FileError(action + " " + path.string() + ": " + std::strerror(error));
}

void createParentDirectories(const std::filesystem::path& path) {
  std::filesystem::path parent = path.parent_path();
  // A bare file name has no parent part, so it goes to the working directory and nothing is
  // created.
  if (parent.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(parent, error);
  if (error) {
    throw FileError("Could not create directory " + parent.string() + ": " + error.message());
  }
}

// Writes all bytes to an open descriptor; returns 0 or the errno of the failure.
int writeAll(int fd, std::string_view bytes) {
  // write may accept fewer bytes than asked, so the loop advances past what was written until
  // nothing is left.
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

}  // namespace

std::string readWholeFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) failWith("Could not read", path, errno);
  std::string contents;
  char buffer[65536];
  while (true) {
    // The file is read in 64 KiB chunks, and a read interrupted by a signal is retried.
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      failWith("Could not read", path, error);
    }
    if (count == 0) break;
    contents.append(buffer, static_cast<size_t>(count));
  }
  ::close(fd);
  return contents;
}

void writeWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  createParentDirectories(path);
  // O_TRUNC empties an existing file before writing, so a failure part-way leaves it partly
  // written. The 0666 mode is reduced by the umask.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) failWith("Could not write", path, errno);
  int error = writeAll(fd, bytes);
  // A close failure is reported only when the writes succeeded, so the first error wins.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) failWith("Could not write", path, error);
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  createParentDirectories(path);
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = path;
  // For "report.md" the temporary is ".report.md.<pid>.<n>.tmp" in the same directory, which keeps
  // the rename on one filesystem.
  temporary.replace_filename("." + path.filename().string() + "." + std::to_string(::getpid()) +
                             "." + std::to_string(counter++) + ".tmp");
  // O_EXCL: never write through a file that something else put there.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // If a file with the temporary name already exists, O_EXCL makes open fail, and the error is
  // reported against the target path.
  if (fd < 0) failWith("Could not write", path, errno);
  int error = writeAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  // The rename happens only after both the write and the close succeeded.
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    failWith("Could not write", path, error);
  }
}

}  // namespace kestrivane
