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

namespace {

// A fresh file next to the target that becomes the target only once it is whole.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& target) : target_(target) {
    createParentDirectories(target);
    static std::atomic<unsigned> counter{0};
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '.';
    name += std::to_string(counter++);
    name += ".tmp";
    path_ = target;
    path_.replace_filename(name);
    // O_EXCL: never write through a file that something else put there.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) failWith("Could not write", target_, errno);
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Writes a piece; the first failure is kept and later pieces are dropped.
  void append(std::string_view bytes) {
    if (error_ != 0) return;
    error_ = writeAll(fd_, bytes);
    if (error_ == 0) size_ += bytes.size();
  }

  // Flushes the file to the device, checks that it holds every byte written, and renames it
  // over the target. Throws FileError naming the target; the target is then untouched.
  void commit() {
    // Some file systems (network ones, thin-provisioned or quota-limited ones) report a full
    // disk only when the data is flushed.
    if (error_ == 0 && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) error_ = errno;
    struct stat status {};
    if (error_ == 0 && ::fstat(fd_, &status) != 0) error_ = errno;
    if (error_ == 0 && static_cast<size_t>(status.st_size) != size_) error_ = EIO;
    const int closed = ::close(fd_);
    if (closed != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    if (error_ == 0 && ::rename(path_.c_str(), target_.c_str()) != 0) error_ = errno;
    if (error_ != 0) failWith("Could not write", target_, error_);
    renamed_ = true;
  }

 private:
  std::filesystem::path target_;
  std::filesystem::path path_;
  int fd_ = -1;
  int error_ = 0;
  size_t size_ = 0;
  bool renamed_ = false;
};

}  // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  TemporaryFile file(path);
  file.append(bytes);
  file.commit();
}

void writeFileAtomically(const std::filesystem::path& path, const ContentProducer& produce) {
  TemporaryFile file(path);
  produce([&](std::string_view bytes) { file.append(bytes); });
  file.commit();
}

}  // namespace kestrivane
