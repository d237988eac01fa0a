#include "engine/storage/ContentFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

namespace engine {
namespace {

std::string SystemError(int error) {
  return std::error_code(error, std::generic_category()).message();
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

// Why a file of this type and size is not read, or nothing when it may be.
std::optional<std::string> Refusal(const struct stat& info, std::size_t maxBytes) {
  if (!S_ISREG(info.st_mode)) return fmt::format("not a regular file but {}", KindOf(info.st_mode));
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    return fmt::format("{} bytes, over the limit of {}", info.st_size, maxBytes);
  }
  return std::nullopt;
}

FileReadResult Refused(std::string error) {
  FileReadResult result;
  result.error = std::move(error);
  return result;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  // Looked at before opening: opening a FIFO waits for a writer, and opening a device may have
  // effects of its own.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      FileReadResult result;
      result.missing = true;
      return result;
    }
    return Refused(fmt::format("checking it failed: {}", SystemError(errno)));
  }
  if (auto refusal = Refusal(info, maxBytes)) return Refused(std::move(*refusal));

  // Non-blocking and checked again once open, in case something else was put at the path since.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return Refused(fmt::format("opening failed: {}", SystemError(errno)));
  if (::fstat(file.get(), &info) != 0)
    return Refused(fmt::format("checking it failed: {}", SystemError(errno)));
  if (auto refusal = Refusal(info, maxBytes)) return Refused(std::move(*refusal));

  FileReadResult result;
  // One byte of room beyond the size, so the end of the file is seen without growing.
  result.text.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    // Files whose size is not known beforehand (or that grow) are read up to one byte past the
    // cap, which is enough to refuse them.
    if (filled == result.text.size()) {
      if (filled > maxBytes)
        return Refused(fmt::format("grew over the limit of {} bytes while being read", maxBytes));
      result.text.resize(std::min(std::max<std::size_t>(filled * 2, 4096), maxBytes + 1));
    }
    const ssize_t got = ::read(file.get(), result.text.data() + filled, result.text.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Refused(fmt::format("reading failed: {}", SystemError(errno)));
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  result.text.resize(filled);
  return result;
}

std::filesystem::path ContentRoot() {
  if (const char* overridden = std::getenv("KELVORA_CONTENT_DIR");
      overridden != nullptr && *overridden != '\0') {
    return overridden;
  }
  return KELVORA_DEFAULT_CONTENT_DIR;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
  FileReadResult read = ReadRegularFile(path, maxBytes);
  if (!read) return std::nullopt;
  return std::move(read.text);
}

std::optional<std::string> LoadTextAsset(std::string_view name) {
  return ReadFile(ContentRoot() / (std::string(name) + ".txt"));
}

}  // namespace engine
