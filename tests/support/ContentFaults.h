#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/JsonReader.h"
#include "tests/support/Files.h"

namespace kelvora_test {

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
