#pragma once

#include <string>

#include "engine/render/Color.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
class FeedbackPlayer;
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// The pieces the shell's screens (loading screen, menu, game screen) are built from, in the
// colours of the title artwork.
namespace Kelvora::Ui {

using engine::Color;

inline constexpr Color kSpace = Color::FromHex(0x060B18);
inline constexpr Color kNebula = Color::FromHex(0x12305A);
inline constexpr Color kStar = Color::FromHex(0xD6E6FF);
inline constexpr Color kTeal = Color::FromHex(0x2EC4B6);
inline constexpr Color kTealDim = Color::FromHex(0x1A6E6C);
inline constexpr Color kAmber = Color::FromHex(0xFFB347);
inline constexpr Color kAmberShade = Color::FromHex(0xB8741F);
inline constexpr Color kTitle = Color::FromHex(0xE4EEF8);
inline constexpr Color kTitleShadow = Color::FromHex(0x0F8C86);
inline constexpr Color kBarTrack = Color::FromHex(0x15223D);
inline constexpr Color kPanel = Color::FromHex(0x0E1830);
inline constexpr Color kMuted = Color::FromHex(0x8A9BB8);
inline constexpr Color kInk = Color::FromHex(0x0A1224);

// An element at a fixed rectangle of its parent's (from the parent's top left corner), pivoted
// on its centre so that scale effects grow it in place.
engine::ui::RectTransform& AddElement(engine::GameObject& parent, std::string name, engine::CanvasRect rect);
// An element stretched over its parent.
engine::ui::RectTransform& AddStretched(engine::GameObject& parent, std::string name);
// A single line of text in `element`, which takes no finger.
engine::ui::Text& AddLabel(
    engine::ui::RectTransform& element, std::string text, float size, Color color, bool bold = false,
    engine::ui::HorizontalAlignment alignment = engine::ui::HorizontalAlignment::Center);

// A world canvas on a new child of `parent`: `size` layout units, `unitsPerWorldUnit` of them to
// a world unit, drawn with the world's sprites at `order`.
engine::ui::Canvas& AddWorldCanvas(engine::GameObject& parent, std::string name, engine::Vec2 size,
                                   float unitsPerWorldUnit, int order);

// A line of text on a layout page: where it sits and how large its type is.
struct TextSpot {
  engine::CanvasRect rect;
  float size;
};

struct BlockButtonStyle {
  Color face;
  Color shade;  // the strip along the bottom edge that gives the face its depth
  Color label;
  float labelSize = 72.0f;
  float shadeHeight = 14.0f;
};

// The press sound of buttons: a soft click, kept low under the music.
inline constexpr const char* kClickClip = "click";
inline constexpr float kClickVolume = 0.5f;

// A feedback on a new child of `parent` that plays the synthesized clip `clip` at `volume` on a
// source of its own (silent in a world without audio).
engine::FeedbackPlayer& AddSoundFeedback(engine::GameObject& parent, std::string name,
                                         const std::string& clip, float volume);
// Plays the click when `button` is pressed.
void AddClickSound(engine::ui::Button& button);

// A flat button in the blocky style of the title artwork: a face, a darker bottom strip and a
// bold centred label; it clicks when pressed.
engine::ui::Button& AddBlockButton(engine::GameObject& parent, std::string name, engine::CanvasRect rect,
                                   std::string label, const BlockButtonStyle& style);

}  // namespace Kelvora::Ui
