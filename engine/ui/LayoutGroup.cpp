/*
 * Places a group's children in a row or column by writing their anchors, sizes and positions.
 * RebuildIfDirty gathers the children, flattens the layout's inputs into a list of floats, and
 * calls Arrange only if the group is marked dirty or the inputs or children differ from the last
 * run. Rebuild marks the group first, and ForceRebuildLayoutImmediate does that for a whole
 * subtree.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

float& Along(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float Extent(const CanvasRect& rect, int axis) {
  return axis == 0 ? rect.width : rect.height;
}
float Origin(const CanvasRect& rect, int axis) {
  return axis == 0 ? rect.x : rect.y;
}

// An inactive object ends the descent, so groups below it are not rebuilt.
void RebuildBelow(GameObject& object) {
  if (!object.activeInHierarchy()) return;
  for (LayoutGroup* group : object.GetComponents<LayoutGroup>()) {
    if (group->isActiveAndEnabled()) group->Rebuild();
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) RebuildBelow(object.GetChild(i));
}

}  // namespace

void LayoutGroup::GatherChildren(std::vector<Child>& children) const {
  const bool controls[2] = {controlChildWidth, controlChildHeight};
  children.clear();
  const GameObject& self = gameObject();
  for (std::size_t i = 0; i < self.childCount(); ++i) {
    GameObject& object = self.GetChild(i);
    if (!object.activeInHierarchy()) continue;
    auto* element = object.GetComponent<RectTransform>();
    if (element == nullptr) continue;
    const auto* preferences = object.GetComponent<LayoutElement>();
    if (preferences != nullptr && preferences->isActiveAndEnabled() && preferences->ignoreLayout) continue;
    const CanvasRect current = element->rect();
    Child child{element, {current.width, current.height}};
    const float preferred[2] = {preferences != nullptr ? preferences->preferredWidth : -1.0f,
                                preferences != nullptr ? preferences->preferredHeight : -1.0f};
    for (int axis = 0; axis < 2; ++axis) {
      // A controlled axis takes the preference and not the size Arrange wrote last time, so a
      // layout does not change its own input and trigger another.
      if (controls[axis]) child.size[axis] = preferred[axis] >= 0.0f ? preferred[axis] : 0.0f;
    }
    children.push_back(child);
  }
}

// Fifteen values for the group come first, then four per child, so three children give 27. Child
// positions are left out: moving a child by hand does not bring on a new layout. A new setting
// that Arrange reads has to be added here too, or changing it would go unnoticed.
void LayoutGroup::Signature(const std::vector<Child>& children, std::vector<float>& signature) const {
  const CanvasRect own = RectTransform::FrameOf(gameObject()).rect;
  signature.assign({own.x, own.y, own.width, own.height, spacing, padding.left, padding.right, padding.top,
                    padding.bottom, AlignmentFactor(childHorizontalAlignment),
                    AlignmentFactor(childVerticalAlignment), controlChildWidth ? 1.0f : 0.0f,
                    controlChildHeight ? 1.0f : 0.0f, childForceExpandWidth ? 1.0f : 0.0f,
                    childForceExpandHeight ? 1.0f : 0.0f});
  for (const Child& child : children) {
    signature.insert(signature.end(),
                     {child.size[0], child.size[1], child.element->pivot.x, child.element->pivot.y});
  }
}

void LayoutGroup::RebuildIfDirty() {
  GatherChildren(children_);
  Signature(children_, signature_);
  elements_.clear();
  for (const Child& child : children_) elements_.push_back(child.element);
  // The elements are compared as well, because swapping two siblings of equal size and pivot
  // leaves the floats unchanged.
  if (!dirty_ && signature_ == lastSignature_ && elements_ == lastChildren_) return;
  Arrange(children_);
  dirty_ = false;
  // Swapped, so both keep their memory.
  lastSignature_.swap(signature_);
  lastChildren_.swap(elements_);
}

void LayoutGroup::Rebuild() {
  dirty_ = true;
  RebuildIfDirty();
}

void LayoutGroup::Arrange(const std::vector<Child>& children) {
  if (children.empty()) return;
  const int main = vertical() ? 1 : 0;
  const int cross = 1 - main;
  const bool controls[2] = {controlChildWidth, controlChildHeight};
  const bool expands[2] = {childForceExpandWidth, childForceExpandHeight};
  const float alignment[2] = {AlignmentFactor(childHorizontalAlignment),
                              AlignmentFactor(childVerticalAlignment)};

  const CanvasRect own = RectTransform::FrameOf(gameObject()).rect;
  const CanvasRect inside{own.x + padding.left, own.y + padding.top, own.width - padding.left - padding.right,
                          own.height - padding.top - padding.bottom};
  const float count = static_cast<float>(children.size());

  // Three children of 100 with spacing 10 use 320. Inside a width of 380 that leaves 60 free:
  // expanding gives each child a share of 20 and a slot of 120, otherwise the 60 goes to the
  // alignment below.
  float used = spacing * (count - 1.0f);
  for (const Child& child : children) used += child.size[main];
  float free = Extent(inside, main) - used;
  float share = 0.0f;
  if (expands[main] && free > 0.0f) {
    share = free / count;
    free = 0.0f;
  }

  // When the children need more than the inside, free is negative, and an alignment factor above 0
  // starts them before the inside's edge.
  float cursor = Origin(inside, main) + free * alignment[main];
  for (const Child& child : children) {
    RectTransform& element = *child.element;
    Vec2 size{child.size[0], child.size[1]};
    const float slot = child.size[main] + share;
    if (controls[main]) Along(size, main) = slot;
    if (controls[cross] && expands[cross]) Along(size, cross) = Extent(inside, cross);

    Vec2 corner;
    // A child of 100 in a slot of 120 sits 10 in at a factor of 0.5. A controlled child already
    // fills its slot, so nothing is added.
    Along(corner, main) = cursor + (slot - Along(size, main)) * alignment[main];
    Along(corner, cross) =
        Origin(inside, cross) + (Extent(inside, cross) - Along(size, cross)) * alignment[cross];
    cursor += slot + spacing;

    // With the anchors at the group's corner, sizeDelta is the size itself and anchoredPosition
    // the distance from that corner to the pivot. A child at x 30, 100 wide, pivot 0.5, in a group
    // whose x is 10 gets 30 + 50 - 10 = 70.
    element.SetAnchor({0.0f, 0.0f});
    element.sizeDelta = size;
    element.anchoredPosition = {corner.x + size.x * element.pivot.x - own.x,
                                corner.y + size.y * element.pivot.y - own.y};
  }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  RebuildBelow(root.gameObject());
}

}  // namespace engine::ui
