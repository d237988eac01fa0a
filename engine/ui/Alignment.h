#pragma once

namespace engine::ui {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// Where in a longer span something shorter sits: 0 at the start, 1 at the end.
constexpr float AlignmentFactor(HorizontalAlignment alignment) {
  return alignment == HorizontalAlignment::Left ? 0.0f
                                                : (alignment == HorizontalAlignment::Center ? 0.5f : 1.0f);
}
constexpr float AlignmentFactor(VerticalAlignment alignment) {
  return alignment == VerticalAlignment::Top ? 0.0f : (alignment == VerticalAlignment::Middle ? 0.5f : 1.0f);
}

}  // namespace engine::ui
