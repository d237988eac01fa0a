/*
 * Hashes the files of a folder into one hex string and caches it by root path. The file list is
 * gathered first and then sorted, because directory iteration has no fixed order. A later change
 * to the folder does not alter a result already cached.
 */
#include "game/replay/ContentHash.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Kelvora::Replays {
namespace {

constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

void Extend(std::uint64_t& hash, const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which would
    // change the hash between platforms.
    hash ^= static_cast<unsigned char>(data[i]);
    hash *= kFnvPrime;
  }
}

std::string Compute(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(std::filesystem::relative(it->path(), root, error));
  }
  if (error) engine::Log::Error("Content hash: cannot read all of {}: {}", root.string(), error.message());
  std::sort(files.begin(), files.end());
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const std::filesystem::path& file : files) {
    const std::string name = file.generic_string();
    // The extra byte is the name's terminating zero. It parts the name from the content, so a file
    // "ab" holding "c" differs from "a" holding "bc".
    Extend(hash, name.c_str(), name.size() + 1);
    std::ifstream in(root / file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Extend(hash, bytes.data(), bytes.size());
  }
  return fmt::format("{:016x}", hash);
}

}  // namespace

std::string ContentHash(const std::filesystem::path& root) {
  static std::mutex guard;
  static std::map<std::filesystem::path, std::string> known;
  const std::lock_guard lock(guard);
  auto found = known.find(root);
  if (found == known.end()) found = known.emplace(root, Compute(root)).first;
  return found->second;
}

}  // namespace Kelvora::Replays
