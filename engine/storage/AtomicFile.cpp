#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <random>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kTemporaryMarker = ".tmp-";
constexpr std::size_t kSuffixLength = 6;
constexpr int kCreateAttempts = 100;

std::string SystemError(int error) {
  return std::error_code(error, std::generic_category()).message();
}

FileWriteResult Failure(const std::filesystem::path& path, std::string_view step, int error) {
  return {false, fmt::format("{}: {} failed: {}", path.string(), step, SystemError(error))};
}

std::string RandomSuffix() {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Kept apart from the game's seeded random service, so writes never shift a repeatable run.
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string suffix;
  for (std::size_t i = 0; i < kSuffixLength; ++i) suffix += kAlphabet[pick(generator)];
  return suffix;
}

// Creates each missing folder of `folder` with mode 0700; existing ones are left as they are.
FileWriteResult CreateFolders(const std::filesystem::path& folder) {
  std::filesystem::path prefix;
  for (const auto& part : folder) {
    prefix /= part;
    if (::mkdir(prefix.c_str(), S_IRWXU) == 0 || errno == EEXIST) continue;
    return Failure(prefix, "creating the folder", errno);
  }
  return {true, {}};
}

bool WriteAll(int fd, std::string_view contents) {
  const char* data = contents.data();
  std::size_t remaining = contents.size();
  while (remaining > 0) {
    const ssize_t written = ::write(fd, data, remaining);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    remaining -= static_cast<std::size_t>(written);
  }
  return true;
}

FileWriteResult SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure(folder, "opening the folder to flush it", errno);
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced) return Failure(folder, "flushing the folder", error);
  return {true, {}};
}

// The temporary file being written; it is removed unless it was renamed into place.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  // Creates a new, exclusive file next to `target`; returns the errno of the failure, or 0.
  int Create(const std::filesystem::path& target, std::filesystem::perms mode) {
    const auto folder = target.parent_path();
    // Built by appending: GCC 12 warns falsely about "." + string at -O2 (-Wrestrict).
    std::string stem(1, '.');
    stem += target.filename().string();
    stem += kTemporaryMarker;
    const auto bits = static_cast<mode_t>(mode & std::filesystem::perms::mask);
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
      const std::filesystem::path candidate = folder / (stem + RandomSuffix());
      const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, bits);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        return errno;
      }
      fd_ = fd;
      path_ = candidate;
      // open() applies the umask; the caller asked for this exact mode.
      return ::fchmod(fd_, bits) == 0 ? 0 : errno;
    }
    return EEXIST;
  }

  int fd() const { return fd_; }
  const std::filesystem::path& path() const { return path_; }

  // Closes the file; returns the errno of a failed close (a late write error), or 0.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }
  // The file now lives under another name: nothing to remove.
  void Release() { path_.clear(); }

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace

bool IsAtomicWriteTemporaryName(std::string_view fileName) {
  if (fileName.size() < 2 || fileName.front() != '.') return false;
  const std::size_t marker = fileName.rfind(kTemporaryMarker);
  if (marker == std::string_view::npos || marker < 2) return false;
  const std::string_view suffix = fileName.substr(marker + kTemporaryMarker.size());
  if (suffix.size() != kSuffixLength) return false;
  for (char c : suffix) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

FileWriteResult AtomicWriteFile(const std::filesystem::path& path, std::string_view contents,
                                std::filesystem::perms mode) {
  if (path.filename().empty()) return {false, fmt::format("{}: not a file name", path.string())};
  const std::filesystem::path target = path.has_parent_path() ? path : std::filesystem::path(".") / path;
  const std::filesystem::path folder = target.parent_path();
  if (FileWriteResult created = CreateFolders(folder); !created) return created;

  TemporaryFile temporary;
  if (const int error = temporary.Create(target, mode); error != 0) {
    return Failure(path, "creating a temporary file", error);
  }
  if (!WriteAll(temporary.fd(), contents)) return Failure(path, "writing", errno);
  // A failed flush may have dropped the data: the old file must stay, so stop here.
  if (::fsync(temporary.fd()) != 0) return Failure(path, "flushing", errno);
  if (const int error = temporary.Close(); error != 0) return Failure(path, "closing", error);
  if (::rename(temporary.path().c_str(), target.c_str()) != 0) return Failure(path, "renaming", errno);
  temporary.Release();
  return SyncFolder(folder);
}

int RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return 0;
  int removed = 0;
  for (const auto& entry : entries) {
    if (!IsAtomicWriteTemporaryName(entry.path().filename().string())) continue;
    if (!entry.is_regular_file(error)) continue;
    if (std::filesystem::remove(entry.path(), error)) {
      Log::Info("Removed a stale temporary file: {}", entry.path().string());
      ++removed;
    } else if (error) {
      Log::Warning("Could not remove the stale temporary file {}: {}", entry.path().string(),
                   error.message());
    }
  }
  return removed;
}

}  // namespace engine
