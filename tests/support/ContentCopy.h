#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/ContentFiles.h"
#include "engine/storage/JsonReader.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace kelvora_test {

// A copy of the shipped content folder in a temporary folder, to break a file of it.
class ContentCopy {
 public:
  ContentCopy() {
    std::filesystem::copy(engine::ContentRoot(), dir_.path(), std::filesystem::copy_options::recursive);
  }

  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path File(const std::string& name) const { return path() / name; }

  nlohmann::json Json(const std::string& name) const { return engine::LoadJsonFile(File(name)); }
  void Write(const std::string& name, const nlohmann::json& json) const {
    WriteBytes(File(name), json.dump(2));
  }
  // Replaces the value at the JSON pointer `pointer` of the file.
  void Set(const std::string& name, const std::string& pointer, const nlohmann::json& value) const {
    nlohmann::json json = Json(name);
    json[nlohmann::json::json_pointer(pointer)] = value;
    Write(name, json);
  }

 private:
  TempDir dir_;
};

}  // namespace kelvora_test
