/*
 * Parses hex colour text in two steps: ParseHex settles the length, ParseHexDigits folds the
 * digits into one integer, and FromHex splits that into channels.
 */
#include "engine/render/Color.h"

namespace engine {
namespace {

// Has no overflow check: its caller passes at most eight digits, which just fill 32 bits.
std::optional<std::uint32_t> ParseHexDigits(std::string_view digits) {
  std::uint32_t value = 0;
  for (char c : digits) {
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * 16u + digit;
  }
  return value;
}

}  // namespace

std::optional<Color> Color::ParseHex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  const std::optional<std::uint32_t> value = ParseHexDigits(text);
  if (!value) return std::nullopt;
  if (text.size() == 6) return FromHex(*value);
  // Alpha is the lowest byte: "#FF000080" gives RGB 0xFF0000 and alpha 128 / 255, about 0.5.
  return FromHex(*value >> 8, static_cast<float>(*value & 0xFFu) / 255.0f);
}

}  // namespace engine
