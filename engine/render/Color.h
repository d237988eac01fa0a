#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// A straight (not premultiplied) RGBA colour, each channel in [0, 1].
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  // From 0xRRGGBB.
  static constexpr Color FromHex(std::uint32_t rgb, float alpha = 1.0f) {
    return Color{static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f,
                 static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f, static_cast<float>(rgb & 0xFFu) / 255.0f,
                 alpha};
  }
  // From "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); empty when the text is not one.
  static std::optional<Color> ParseHex(std::string_view text);

  // The same hue with its RGB scaled by `factor` (0 is black); alpha is kept.
  constexpr Color Darker(float factor) const { return Color{r * factor, g * factor, b * factor, a}; }
  constexpr Color WithAlpha(float alpha) const { return Color{r, g, b, alpha}; }

  friend constexpr bool operator==(const Color&, const Color&) = default;
};

// A channel as the byte a display takes: clamped, then rounded.
constexpr std::uint8_t ToByte(float channel) {
  const float clamped = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
  return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
}

}  // namespace engine
