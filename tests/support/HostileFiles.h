#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/Files.h"

namespace kelvora_test {

// A save-like JSON object whose one value nests 100,000 arrays deep.
inline std::string DeeplyNestedRecord() {
  constexpr std::size_t kDepth = 100000;
  return "{\"UserName\":" + std::string(kDepth, '[') + std::string(kDepth, ']') + "}";
}

// Something put where one of our files belongs that must be refused without being read whole or
// waited on.
struct HostileFile {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

inline std::vector<HostileFile> HostileFiles() {
  return {
      {"nested 100000 deep",
       [](const std::filesystem::path& path) { WriteBytes(path, DeeplyNestedRecord()); }},
      {"FIFO",
       [](const std::filesystem::path& path) {
         if (::mkfifo(path.c_str(), 0644) != 0)
           throw std::system_error(errno, std::generic_category(), "mkfifo");
       }},
      {"link to /dev/zero",
       [](const std::filesystem::path& path) { std::filesystem::create_symlink("/dev/zero", path); }},
      {"100 MB file",
       [](const std::filesystem::path& path) {
         // Sparse: it takes no room and no time to make.
         std::ofstream{path};
         std::filesystem::resize_file(path, std::uintmax_t{100} << 20);
       }},
      {"folder", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
  };
}

// What is at `path`, found without following a link and reading only a small regular file, so
// that a file can be compared before and after it is moved.
inline std::string Describe(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  const fs::file_status status = fs::symlink_status(path);
  switch (status.type()) {
    case fs::file_type::not_found:
      return "nothing";
    case fs::file_type::symlink:
      return "link to " + fs::read_symlink(path).string();
    case fs::file_type::fifo:
      return "FIFO";
    case fs::file_type::directory:
      return "folder";
    case fs::file_type::regular: {
      const std::uintmax_t size = fs::file_size(path);
      constexpr std::uintmax_t kShown = 1 << 20;
      return std::to_string(size) + " bytes" + (size <= kShown ? ": " + ReadBytes(path) : "");
    }
    default:
      return "something else";
  }
}

}  // namespace kelvora_test
