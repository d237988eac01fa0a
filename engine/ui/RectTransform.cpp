/*
 * Works out where an element lies on the screen canvas. FrameOf climbs to the nearest canvas and
 * derives each rectangle from the one above it, giving a rectangle in layout units plus a scale
 * and offset that take those units to canvas units. No result is stored, so each query walks the
 * ancestors again and sees changes at once. Stretch, SetSize and SetPosition go the other way and
 * solve the same formulas for the element's fields.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasMapping.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {

// A scale of 0 has no inverse. It occurs on a world canvas without a camera, and FromCanvas then
// gives 0 instead of infinity.
float Divide(float value, float by) {
  return by != 0.0f ? value / by : 0.0f;
}

Vec2 PivotPoint(const CanvasRect& rect, Vec2 pivot) {
  return {rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y};
}

bool IsFrameOwner(const GameObject& object) {
  return object.GetComponent<Canvas>() != nullptr || object.GetComponent<RectTransform>() != nullptr;
}

// A world canvas' layout units on the screen canvas: its rectangle is centred on the object's
// world position and spans worldSize / unitsPerWorldUnit world units, times the object's scale.
// An orthographic camera that does not rotate makes that an offset and a scale.
ElementFrame WorldCanvasFrame(const GameObject& object, const Canvas& canvas) {
  ElementFrame frame{CanvasRect{0.0f, 0.0f, canvas.worldSize.x, canvas.worldSize.y}, CanvasSpace{}, 1.0f};
  const Camera* camera = Camera::main(object.world());
  if (camera == nullptr || canvas.unitsPerWorldUnit <= 0.0f) {
    // Scale 0 collapses the canvas to a point on screen, while its layout rectangle keeps
    // worldSize for the elements inside.
    frame.space.scale = {0.0f, 0.0f};
    return frame;
  }
  // At 80 canvas units and 100 layout units per world unit, a layout unit is 0.8 canvas units. A
  // canvas 200 wide on an object of scale 1 then spans 160 and starts 80 left of the centre.
  const float perLayoutUnit = camera->CanvasUnitsPerUnit() / canvas.unitsPerWorldUnit;
  const Vec3 objectScale = object.transform().lossyScale();
  const Vec2 centre = camera->WorldToCanvasPoint(object.transform().position());
  frame.space.scale = {objectScale.x * perLayoutUnit, objectScale.y * perLayoutUnit};
  frame.space.offset = {centre.x - canvas.worldSize.x * 0.5f * frame.space.scale.x,
                        centre.y - canvas.worldSize.y * 0.5f * frame.space.scale.y};
  // The larger axis without its sign, so a mirrored object does not make it negative.
  frame.canvasScale = std::max(std::abs(frame.space.scale.x), std::abs(frame.space.scale.y));
  return frame;
}

}  // namespace

Vec2 CanvasSpace::FromCanvas(Vec2 canvas) const {
  return {Divide(canvas.x - offset.x, scale.x), Divide(canvas.y - offset.y, scale.y)};
}

CanvasRect CanvasSpace::ToCanvas(const CanvasRect& local) const {
  const Vec2 a = ToCanvas(Vec2{local.x, local.y});
  const Vec2 b = ToCanvas(Vec2{local.x + local.width, local.y + local.height});
  // A negative scale mirrors the rectangle; it still has its minimum corner first.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

ElementFrame RectTransform::CanvasFrame() {
  return {CanvasRect{0.0f, 0.0f, kCanvasWidth, kCanvasHeight}, CanvasSpace{}};
}

// Objects with neither a Canvas nor a RectTransform are passed over, and their scale with them.
// With no frame owner above, the element is laid out in the whole reference canvas.
ElementFrame RectTransform::ParentFrameOf(const GameObject& object) {
  for (const GameObject* parent = object.parent(); parent != nullptr; parent = parent->parent()) {
    if (IsFrameOwner(*parent)) return FrameOf(*parent);
  }
  return CanvasFrame();
}

ElementFrame RectTransform::FrameOf(const GameObject& object) {
  // A canvas ends the climb, and a RectTransform on the same object has no say in its frame.
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    return canvas->isWorldSpace() ? WorldCanvasFrame(object, *canvas) : CanvasFrame();
  }
  const ElementFrame parent = ParentFrameOf(object);
  const RectTransform* element = object.GetComponent<RectTransform>();
  if (element == nullptr) return parent;

  const CanvasRect& area = parent.rect;
  const Vec2 low{area.x + element->anchorMin.x * area.width, area.y + element->anchorMin.y * area.height};
  const Vec2 high{area.x + element->anchorMax.x * area.width, area.y + element->anchorMax.y * area.height};
  // In an area 400 wide starting at 0, anchors at 0.25 and 0.75 span 100 to 300. A sizeDelta of
  // -20 makes the width 180, and with pivot 0.5 and no anchoredPosition the left edge lands at
  // 110.
  const Vec2 size{high.x - low.x + element->sizeDelta.x, high.y - low.y + element->sizeDelta.y};
  const Vec2 pivot{low.x + (high.x - low.x) * element->pivot.x + element->anchoredPosition.x,
                   low.y + (high.y - low.y) * element->pivot.y + element->anchoredPosition.y};
  const CanvasRect rect{pivot.x - size.x * element->pivot.x, pivot.y - size.y * element->pivot.y, size.x,
                        size.y};

  // Own coordinates are the parent's, scaled about the pivot.
  const Vec3 scale = object.transform().localScale();
  CanvasSpace space;
  space.scale = {parent.space.scale.x * scale.x, parent.space.scale.y * scale.y};
  // This offset keeps the pivot in place. Under a parent of scale 1 and offset 0, a pivot at 100
  // scaled by 2 gets offset -100, and 100 * 2 - 100 is 100 again.
  space.offset = {parent.space.offset.x + parent.space.scale.x * pivot.x * (1.0f - scale.x),
                  parent.space.offset.y + parent.space.scale.y * pivot.y * (1.0f - scale.y)};
  return {rect, space, parent.canvasScale};
}

// Fills the parent less the inset on each side. The position makes up for the pivot: with inset 10
// and pivot 0 in a width of 400, the pivot moves to 10 and the width is 380, so the element runs
// from 10 to 390.
void RectTransform::Stretch(float inset) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  sizeDelta = {-2.0f * inset, -2.0f * inset};
  anchoredPosition = {inset * (1.0f - 2.0f * pivot.x), inset * (1.0f - 2.0f * pivot.y)};
}

// Takes the anchor span off the wanted size, the reverse of the sum in FrameOf. The parent's
// present size is used, so an element with its anchors apart still changes size with the parent
// later.
void RectTransform::SetSize(Vec2 size) {
  const CanvasRect area = parentFrame().rect;
  sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * area.width,
               size.y - (anchorMax.y - anchorMin.y) * area.height};
}

CanvasRect RectTransform::canvasRect() const {
  const ElementFrame own = frame();
  return own.space.ToCanvas(own.rect);
}

Vec2 RectTransform::position() const {
  // The parent's space serves here because the element's own scale leaves the pivot where it is.
  return parentFrame().space.ToCanvas(PivotPoint(rect(), pivot));
}

void RectTransform::SetPosition(Vec2 canvasPosition) {
  const ElementFrame parent = parentFrame();
  const Vec2 target = parent.space.FromCanvas(canvasPosition);
  const Vec2 current = PivotPoint(rect(), pivot);
  // One unit of anchoredPosition moves the pivot one layout unit of the parent, so adding the
  // difference works for any anchors.
  anchoredPosition = anchoredPosition + (target - current);
}

}  // namespace engine::ui
