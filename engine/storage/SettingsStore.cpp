/*
 * Loads typed settings from a JSON file into a sorted map in memory and writes the whole map back
 * on request. Load converts each member through ToValue into a temporary map and replaces values_
 * only when all of them converted, so a file is taken whole or not at all. The setters go through
 * Put, which, like the deletes, raises dirty_ only on a real change; Save lowers it once the write
 * has succeeded.
 */
#include "engine/storage/SettingsStore.h"

#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/ContentFiles.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileAside.h"
#include "engine/storage/JsonParse.h"

namespace engine {
namespace {

// Decimals are 32-bit, so the file shows 0.1 rather than 0.10000000149011612 and reads back the
// same value.
using SettingsJson =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// Gives nullopt for what the store cannot hold: booleans, null, arrays, objects and numbers out of
// range. 2147483647 becomes an int, while 2147483648 is refused rather than wrapped or turned into
// a decimal.
std::optional<SettingsStore::Value> ToValue(const SettingsJson& json) {
  if (json.is_string()) return json.get<std::string>();
  // This test has to precede is_number_integer(), which is also true for unsigned numbers. Read as
  // a signed 64-bit number, 18446744073709551615 would turn into -1 and pass the range check.
  if (json.is_number_unsigned()) {
    const auto value = json.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(value);
  }
  if (json.is_number_integer()) {
    const auto value = json.get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(value);
  }
  if (json.is_number_float()) {
    const float value = json.get<float>();
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path folder) : file_(std::move(folder) / kFileName) {
  Load();
}

SettingsStore::SettingsStore() : SettingsStore(PersistentDataPath()) {}

void SettingsStore::Load() {
  const FileReadResult read = ReadRegularFile(file_, kMaxPlayerFileBytes);
  // No file yet is a normal start: nothing is logged and the store stays empty.
  if (read.missing) return;
  if (!read) return MoveCorruptFileAside("it cannot be read: " + read.error);
  SettingsJson json;
  try {
    json = ParseJson<SettingsJson>(read.text);
  } catch (const JsonParseError& error) {
    return MoveCorruptFileAside(fmt::format("it is not valid JSON: {}", error.what()));
  }
  if (!json.is_object()) return MoveCorruptFileAside("it is not a JSON object");
  std::map<std::string, Value, std::less<>> loaded;
  for (const auto& [key, item] : json.items()) {
    std::optional<Value> value = ToValue(item);
    if (!value) {
      // One unsupported member rejects the file: {"volume": 0.5, "muted": true} loads neither
      // value, because a boolean has no kind here.
      return MoveCorruptFileAside(
          fmt::format("the value of \"{}\" is not a text, a whole number or a decimal", key));
    }
    loaded.emplace(key, std::move(*value));
  }
  values_ = std::move(loaded);
}

// Leaves values_ alone; the store is empty afterwards because Load calls this before it assigns
// anything. If the move fails, the file stays at file_, the path the next Save writes to.
void SettingsStore::MoveCorruptFileAside(const std::string& problem) {
  const MoveAsideResult aside = MoveFileAside(file_, "corrupt");
  if (!aside) {
    Log::Error(
        "Settings file {} is unreadable ({}) and could not be moved aside ({}); starting with "
        "empty settings",
        file_.string(), problem, aside.error);
    return;
  }
  Log::Error("Settings file {} is unreadable ({}); moved it to {} and started with empty settings",
             file_.string(), problem, aside.path.string());
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  return std::string(fallback);
}

// Does not convert between kinds: a stored 3.0 gives the fallback, not 3.
int SettingsStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const auto* number = std::get_if<int>(&it->second)) return *number;
  return fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const auto* number = std::get_if<float>(&it->second)) return *number;
  // A decimal written by hand as 1 loads as an int, so it is accepted here. Beyond 16777216 a
  // float cannot hold every whole number: 16777217 reads as 16777216.
  if (const auto* whole = std::get_if<int>(&it->second)) return static_cast<float>(*whole);
  return fallback;
}

void SettingsStore::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    // Variants of different kinds compare unequal, so replacing the int 1 with the float 1.0
    // counts as a change.
    values_.emplace(std::string(key), std::move(value));
  } else if (it->second != value) {
    it->second = std::move(value);
  } else {
    return;
  }
  dirty_ = true;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

void SettingsStore::SetInt(std::string_view key, int value) {
  Put(key, value);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  // JSON has no infinities or NaN; storing one would corrupt the file.
  if (!std::isfinite(value)) {
    // The library dumps a non-finite number as null, which ToValue refuses, so the next Load would
    // set the whole file aside. A value already under the key stays.
    Log::Warning("Setting \"{}\" not stored: {} is not a finite number", key, value);
    return;
  }
  Put(key, value);
}

bool SettingsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void SettingsStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

std::vector<std::string> SettingsStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

FileWriteResult SettingsStore::Save() {
  // Starting from an explicit object makes an empty store save as {}; a default value would dump
  // as null, which Load rejects.
  SettingsJson json = SettingsJson::object();
  for (const auto& [key, value] : values_) {
    std::visit([&, &name = key](const auto& item) { json[name] = item; }, value);
  }
  // Texts are UTF-8; a stray invalid byte becomes U+FFFD rather than failing the whole save.
  const std::string text = json.dump(2, ' ', false, SettingsJson::error_handler_t::replace) + "\n";
  FileWriteResult result = AtomicWriteFile(file_, text, kPrivateFileMode);
  if (!result) {
    Log::Error("Could not save the settings: {}", result.error);
    return result;
  }
  dirty_ = false;
  return result;
}

}  // namespace engine
