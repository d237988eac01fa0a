#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"
#include "tests/support/Files.h"

namespace kelvora_test {

// A copy of `doc` with the field at the JSON pointer `at` set to `value`, or taken out when there
// is none: one broken field for a table of faults.
inline nlohmann::json WithField(nlohmann::json doc, const std::string& at,
                                const std::optional<nlohmann::json>& value) {
  const nlohmann::json::json_pointer pointer(at);
  if (value) {
    doc[pointer] = *value;
  } else {
    doc[pointer.parent_pointer()].erase(pointer.back());
  }
  return doc;
}

// Writes `text` to `file`, runs `load` on it and checks that it is refused with a ContentError
// naming the file, the JSON pointer `path` and a problem that begins with `problem`; the message
// itself shows the file and the pointer.
template <class Load>
void ExpectContentFault(const std::filesystem::path& file, const std::string& text, Load load,
                        std::string_view path, std::string_view problem) {
  WriteBytes(file, text);
  try {
    load();
    ADD_FAILURE() << "accepted";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(e.file(), file.string());
    EXPECT_EQ(e.path(), path);
    EXPECT_TRUE(e.problem().starts_with(problem)) << e.problem();
    const std::string message = e.what();
    EXPECT_NE(message.find(file.filename().string()), std::string::npos) << message;
    EXPECT_NE(message.find(std::string(path)), std::string::npos) << message;
  }
}

}  // namespace kelvora_test
