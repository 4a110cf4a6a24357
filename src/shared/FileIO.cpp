#include "shared/FileIO.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace kestrivane {
namespace {

[[noreturn]] void failWith(const std::string& action, const std::filesystem::path& path,
                           int error) {
  throw FileError(action + " " + path.string() + ": " + std::strerror(error));
}

void createParentDirectories(const std::filesystem::path& path) {
  std::filesystem::path parent = path.parent_path();
  if (parent.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(parent, error);
  if (error) {
    throw FileError("Could not create directory " + parent.string() + ": " + error.message());
  }
}

// Writes all bytes to an open descriptor; returns 0 or the errno of the failure.
int writeAll(int fd, std::string_view bytes) {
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
  // Read straight into a string of the file's size; the loop still copes with files that
  // change size while being read (and with pipes, whose size says nothing).
  struct stat status {};
  size_t capacity = 65536;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    capacity = static_cast<size_t>(status.st_size) + 1;
  }
  std::string contents;
  contents.reserve(capacity + kReadAhead);
  contents.resize(capacity);
  size_t length = 0;
  while (true) {
    if (length == contents.size()) contents.resize(contents.size() * 2);
    ssize_t count = ::read(fd, contents.data() + length, contents.size() - length);
    if (count < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      failWith("Could not read", path, error);
    }
    if (count == 0) break;
    length += static_cast<size_t>(count);
  }
  ::close(fd);
  contents.resize(length);
  contents.reserve(length + kReadAhead);  // a file that grew while being read
  return contents;
}

MappedFile::MappedFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) failWith("Could not read", path, errno);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    int error = errno != 0 ? errno : EINVAL;
    ::close(fd);
    failWith("Could not read", path, error);
  }
  size_ = static_cast<size_t>(status.st_size);
  // Zero pages for the text and its read-ahead bytes, then the file over their start: reading
  // past the file's last page would fault, reading into these pages does not.
  mappedSize_ = size_ + kReadAhead;
  void* area = ::mmap(nullptr, mappedSize_, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) {
    int error = errno;
    ::close(fd);
    failWith("Could not read", path, error);
  }
  if (size_ > 0) {
    // Populated up front where the system can: one pass through the page cache instead of a
    // fault per page.
#if defined(MAP_POPULATE)
    const int flags = MAP_PRIVATE | MAP_FIXED | MAP_POPULATE;
#else
    const int flags = MAP_PRIVATE | MAP_FIXED;
#endif
    void* mapping = ::mmap(area, size_, PROT_READ, flags, fd, 0);
    if (mapping == MAP_FAILED) {
      int error = errno;
      ::munmap(area, mappedSize_);
      ::close(fd);
      failWith("Could not read", path, error);
    }
  }
  data_ = static_cast<const char*>(area);
  ::close(fd);
}

MappedFile::~MappedFile() {
  ::munmap(const_cast<char*>(data_), mappedSize_);
}

void writeWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  createParentDirectories(path);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) failWith("Could not write", path, errno);
  int error = writeAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) failWith("Could not write", path, error);
}

void writeWholeFile(const std::filesystem::path& path, const ContentProducer& produce) {
  int fd = -1;
  int error = 0;
  auto openOnce = [&] {
    if (fd >= 0) return;
    createParentDirectories(path);
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) failWith("Could not write", path, errno);
  };
  try {
    produce([&](std::string_view bytes) {
      openOnce();
      if (error == 0) error = writeAll(fd, bytes);
    });
    openOnce();
  } catch (...) {
    if (fd >= 0) ::close(fd);
    throw;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) failWith("Could not write", path, error);
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  createParentDirectories(path);
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = path;
  std::string name = ".";
  name += path.filename().string();
  name += '.';
  name += std::to_string(::getpid());
  name += '.';
  name += std::to_string(counter++);
  name += ".tmp";
  temporary.replace_filename(name);
  // O_EXCL: never write through a file that something else put there.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) failWith("Could not write", path, errno);
  int error = writeAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    failWith("Could not write", path, error);
  }
}

}  // namespace kestrivane
