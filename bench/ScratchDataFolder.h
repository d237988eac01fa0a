#pragma once

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace kelvora_bench {

// A fresh data folder for one run's player record, removed afterwards, so that every run starts
// from a new record as `kelvora --headless --matches 1` does on a new machine.
class ScratchDataFolder {
 public:
  ScratchDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvora-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = pattern;
    setenv("KELVORA_DATA_DIR", path_.c_str(), 1);
  }
  ~ScratchDataFolder() {
    unsetenv("KELVORA_DATA_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

 private:
  std::filesystem::path path_;
};

}  // namespace kelvora_bench
