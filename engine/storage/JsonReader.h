#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A fault in an authored file, with the file and the JSON path (a JSON pointer) of the field.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string path, std::string problem);
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_;
  std::string path_;
  std::string problem_;
};

// Reads and parses a JSON file; a missing file or bad JSON is a ContentError.
nlohmann::json LoadJsonFile(const std::filesystem::path& file);

// A read-only view of one value in an authored JSON file that knows where it is, so every
// fault it reports names the file and the path of the field.
class JsonNode {
 public:
  JsonNode(const nlohmann::json& value, std::string file, std::string path = "");

  const std::string& file() const { return file_; }
  const std::string& path() const { return path_.empty() ? rootPath_ : path_; }
  const nlohmann::json& raw() const { return *value_; }

  bool Has(std::string_view key) const;
  // A required member of an object.
  JsonNode operator[](std::string_view key) const;
  // The elements of an array.
  std::vector<JsonNode> Items() const;

  bool AsBool() const;
  int AsInt() const;
  float AsFloat() const;
  std::string AsString() const;
  std::vector<std::string> AsStringList() const;

  bool GetBool(std::string_view key) const { return (*this)[key].AsBool(); }
  int GetInt(std::string_view key) const { return (*this)[key].AsInt(); }
  float GetFloat(std::string_view key) const { return (*this)[key].AsFloat(); }
  std::string GetString(std::string_view key) const { return (*this)[key].AsString(); }
  float GetFloatOr(std::string_view key, float fallback) const { return Has(key) ? GetFloat(key) : fallback; }

  [[noreturn]] void Fail(const std::string& problem) const;

 private:
  void Expect(bool ok, const char* what) const;

  static inline const std::string rootPath_ = "/";
  const nlohmann::json* value_;
  std::string file_;
  std::string path_;
};

}  // namespace engine
