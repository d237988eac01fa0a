/*
 * Checks the range rules for reading JSON numbers as int and as float. Each case writes a
 * one-field document to a temporary file, loads it again and reads field "n" through JsonNode.
 * Accepted numbers are compared by value, and refused ones must raise a content fault that names
 * the field "/n" and the problem.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "engine/storage/JsonReader.h"
#include "tests/support/ContentFaults.h"
#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::JsonNode;

// {"n": <text>}, read back through a real file.
nlohmann::json Document(const std::filesystem::path& file, const std::string& text) {
  // The text goes in without quotes, so the parser sees a number literal and not a string.
  kelvora_test::WriteBytes(file, "{\"n\": " + text + "}");
  return engine::LoadJsonFile(file);
}

TEST(JsonNumbers, WholeNumbersOutsideIntAreRefusedNamingTheField) {
  struct Case {
    const char* text;
    std::optional<int> read;  // empty: refused
    const char* problem = "";
  };
  const Case cases[] = {
      {"0", 0},
      {"-1", -1},
      {"2147483647", std::numeric_limits<int>::max()},
      {"-2147483648", std::numeric_limits<int>::min()},
      {"2147483648", std::nullopt, "number out of range (2147483648)"},
      {"-2147483649", std::nullopt, "number out of range (-2147483649)"},
      {"9223372036854775807", std::nullopt, "number out of range (9223372036854775807)"},
      // Stored unsigned: read as signed it was -1, and passed.
      {"18446744073709551615", std::nullopt, "number out of range (18446744073709551615)"},
      {"9223372036854775808", std::nullopt, "number out of range (9223372036854775808)"},
      {"1.5", std::nullopt, "expected a whole number"},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "numbers.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // This asks whether a value is present, not whether it is nonzero, so the case "0" is read
    // here too.
    if (c.read) {
      const nlohmann::json json = Document(file, c.text);
      EXPECT_EQ(JsonNode(json, file.string()).GetInt("n"), *c.read);
      continue;
    }
    kelvora_test::ExpectContentFault(
        file, std::string("{\"n\": ") + c.text + "}",
        [&] {
          const nlohmann::json json = engine::LoadJsonFile(file);
          JsonNode(json, file.string()).GetInt("n");
        },
        "/n", c.problem);
  }
}

TEST(JsonNumbers, NumbersBeyondFloatAreRefused) {
  struct Case {
    const char* text;
    bool read;
  };
  // The largest float is about 3.4028e38, so 3.4e38 fits and 3.5e38 does not, though both are
  // ordinary doubles. Only size is refused: 1e-50 is too small for a float and reads as 0.
  const Case cases[] = {
      {"3.4e38", true}, {"-3.4e38", true}, {"18446744073709551615", true}, {"1e-50", true}, {"3.5e38", false},
      {"-1e39", false}, {"1e300", false},
  };
  kelvora_test::TempDir dir;
  const auto file = dir.path() / "numbers.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.read) {
      const nlohmann::json json = Document(file, c.text);
      EXPECT_FLOAT_EQ(JsonNode(json, file.string()).GetFloat("n"), static_cast<float>(std::stod(c.text)));
      continue;
    }
    kelvora_test::ExpectContentFault(
        file, std::string("{\"n\": ") + c.text + "}",
        [&] {
          const nlohmann::json json = engine::LoadJsonFile(file);
          JsonNode(json, file.string()).GetFloat("n");
        },
        "/n", "number out of range");
  }
}

}  // namespace
