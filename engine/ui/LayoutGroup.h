#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Alignment.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;

struct Padding {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

// Sizes an element asks a layout group for. Negative: no preference.
class LayoutElement final : public Component {
 public:
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  // The group leaves the element where it is and lays out the others as if it were not there.
  bool ignoreLayout = false;
};

// Lays out the active children with a RectTransform one after another, inside the group's
// rectangle less its padding, `spacing` apart. A child keeps its own size along an axis unless
// the group controls that axis; then it gets its LayoutElement's preferred size (0 without
// one). Forcing children to expand shares the free space of the main axis out equally among
// them (a controlled child grows, an uncontrolled one gets a larger slot to sit in), and across
// it makes controlled children as large as the inside. What is left over is placed by the child
// alignment. Children are anchored at the group's top left corner afterwards.
//
// Canvases rebuild their groups before drawing and before hit tests, when anything the layout
// depends on has changed; LayoutRebuilder rebuilds at once.
class LayoutGroup : public Component {
 public:
  float spacing = 0.0f;
  Padding padding;
  HorizontalAlignment childHorizontalAlignment = HorizontalAlignment::Left;
  VerticalAlignment childVerticalAlignment = VerticalAlignment::Top;
  bool controlChildWidth = false;
  bool controlChildHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  // Lays out along y (true) or x (false).
  virtual bool vertical() const = 0;

  void SetDirty() { dirty_ = true; }
  void RebuildIfDirty();
  void Rebuild();

  void OnEnable() override { dirty_ = true; }

 private:
  struct Child {
    RectTransform* element;
    float size[2];
  };

  void GatherChildren(std::vector<Child>& children) const;
  void Signature(const std::vector<Child>& children, std::vector<float>& signature) const;
  void Arrange(const std::vector<Child>& children);

  bool dirty_ = true;
  std::vector<float> lastSignature_;
  std::vector<const RectTransform*> lastChildren_;
  // Filled afresh every frame the canvas lays out; kept for their capacity.
  std::vector<Child> children_;
  std::vector<float> signature_;
  std::vector<const RectTransform*> elements_;
};

class HorizontalLayoutGroup final : public LayoutGroup {
 public:
  bool vertical() const override { return false; }
};

class VerticalLayoutGroup final : public LayoutGroup {
 public:
  bool vertical() const override { return true; }
};

class LayoutRebuilder {
 public:
  // Rebuilds the groups on `root` and below it now, parents first.
  static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine::ui
