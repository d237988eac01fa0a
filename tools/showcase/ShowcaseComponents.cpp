/*
 * Supplies the moving and drawn parts of the showcase: two round-cornered panels, components that
 * animate from the clock or from physics, tweens that restart themselves, a trigger sensor and the
 * tab highlighter. The parts do not call one another; each works on its own object or on the
 * references it was given. Most of those references may be left empty, and the matching effect is
 * then skipped. Callbacks that can run later hold a Ref and test it before use, because the object
 * may be gone by then.
 */
#include "tools/showcase/ShowcaseComponents.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"

namespace Kelvora::Showcase {
namespace {

using engine::CanvasRect;

// Exactly `b` at the end, so a fade lands on the colour it fades to.
Color Lerp(Color a, Color b, float t) {
  if (t >= 1.0f) return b;
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void WorldPanel::Draw(engine::DrawContext& context) {
  const engine::Camera* camera = context.camera;
  if (camera == nullptr) return;
  const Vec3 centre = transform().position();
  // Limits the radius to half the shorter side. A 4 by 2 panel with radius 1.5 gets 1, which makes
  // it a pill: a middle 2 wide and side strips of no height.
  const float r = std::min({radius, size.x / 2.0f, size.y / 2.0f});
  const float ppu = camera->PixelsPerUnit();
  // World y points up and screen y down, so the top left corner is at minus half the width and
  // plus half the height.
  const Vec2 topLeft = camera->WorldToScreenPoint({centre.x - size.x / 2.0f, centre.y + size.y / 2.0f});
  const float width = size.x * ppu;
  const float height = size.y * ppu;
  const engine::Sprite* circle = corner_.Resolve(context.renderer.atlas(), gameObject().name());
  // Without the circle sprite or a radius the panel is still drawn, with square corners.
  if (circle == nullptr || r <= 0.0f) {
    Fill(context, {topLeft.x, topLeft.y, width, height});
    return;
  }
  const float corner = r * ppu;
  Fill(context, {topLeft.x + corner, topLeft.y, width - 2.0f * corner, height});
  Fill(context, {topLeft.x, topLeft.y + corner, corner, height - 2.0f * corner});
  Fill(context, {topLeft.x + width - corner, topLeft.y + corner, corner, height - 2.0f * corner});
  // A whole circle goes at each corner, its centre set in by the radius. Three of its quarters lie
  // over the rectangles, an overlap that cannot be seen as long as the colour is opaque.
  for (const Vec2 sign : {Vec2{-1.0f, 1.0f}, Vec2{1.0f, 1.0f}, Vec2{-1.0f, -1.0f}, Vec2{1.0f, -1.0f}}) {
    const Vec3 at{centre.x + sign.x * (size.x / 2.0f - r), centre.y + sign.y * (size.y / 2.0f - r), 0.0f};
    engine::DrawWorldSprite(context, *circle, at, {2.0f * r, 2.0f * r}, 0.0f, color);
  }
}

void WorldPanel::Fill(engine::DrawContext& context, engine::PixelRect rect) const {
  // Clipped to the viewport here, and nothing is sent to the backend when no part is left.
  const engine::PixelRect shown = engine::Intersect(rect, context.viewport);
  if (!shown.empty()) context.backend.FillRect(shown.x, shown.y, shown.width, shown.height, color);
}

void RoundedBox::DrawGraphic(engine::DrawContext& context) {
  const engine::ui::ElementFrame own = frame();
  const CanvasRect rect = own.space.ToCanvas(own.rect);
  const Color color = drawColor();
  // The radius is in the element's own units, so it is scaled like the rectangle; the absolute
  // value keeps it positive when the element is mirrored.
  const float r = std::min({radius * std::abs(own.space.scale.x), rect.width / 2.0f, rect.height / 2.0f});
  const engine::Sprite* circle = corner_.Resolve(context.renderer.atlas(), gameObject().name());
  if (circle == nullptr || r <= 0.0f) {
    DrawBox(context, rect, "", color);
    return;
  }
  // For a 200 by 80 box with radius 20 this is a middle of 160 by 80 and two sides of 20 by 40.
  // The four 20 by 20 corners fill the rest exactly.
  DrawBox(context, {rect.x + r, rect.y, rect.width - 2.0f * r, rect.height}, "", color);
  DrawBox(context, {rect.x, rect.y + r, r, rect.height - 2.0f * r}, "", color);
  DrawBox(context, {rect.x + rect.width - r, rect.y + r, r, rect.height - 2.0f * r}, "", color);
  const engine::PixelRect& source = circle->source;
  const float halfWidth = source.width / 2.0f;
  const float halfHeight = source.height / 2.0f;
  // Counts top left, top right, bottom left, bottom right. Corner 2 is left and bottom, so it
  // takes the lower left quarter of the sprite, and each quarter meets the rectangles without
  // covering them.
  for (int corner = 0; corner < 4; ++corner) {
    const bool right = corner % 2 == 1;
    const bool bottom = corner / 2 == 1;
    const CanvasRect at{right ? rect.x + rect.width - r : rect.x, bottom ? rect.y + rect.height - r : rect.y,
                        r, r};
    const engine::PixelRect part{source.x + (right ? halfWidth : 0.0f),
                                 source.y + (bottom ? halfHeight : 0.0f), halfWidth, halfHeight};
    DrawTexturePart(context, at, circle->texture, part, color);
  }
}

// Works from the total time instead of adding up steps, so the orbit does not drift with the frame
// rate. With phase 0 and 90 degrees a second, after one second the object is straight above the
// centre.
void Orbiter::Place(float seconds) {
  const float angle = phase + degreesPerSecond * seconds;
  const float radians = angle * std::numbers::pi_v<float> / 180.0f;
  transform().SetPosition(centre + Vec3{std::cos(radians) * radius, std::sin(radians) * radius, 0.0f});
  // The direction of travel is a quarter turn ahead of the angle, or behind it when circling
  // clockwise. At angle 90 the rotation is 180, which suits a sprite whose nose points along +x
  // when unrotated.
  transform().SetRotation(angle + (degreesPerSecond >= 0.0f ? 90.0f : -90.0f));
}

void Orbiter::Update() {
  Place(time().time());
}

void LaserFlicker::Update() {
  constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
  const float t = time().time();
  // The weights add up to 1, so the wave stays within -1 and 1, and an amount of 0.3 keeps the
  // widths between 0.7 and 1.3 times their base. An amount below 1 keeps them positive. The factor
  // 2.3 makes the pattern repeat only after ten cycles of the first wave.
  const float wave =
      0.6f * std::sin(kTurn * frequency * t) + 0.4f * std::sin(kTurn * 2.3f * frequency * t + 1.7f);
  const float factor = 1.0f + amount * wave;
  if (core) core->SetWidth(coreWidth * factor);
  if (glow) glow->SetWidth(glowWidth * factor);
}

void Shuttle::Start() {
  if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetVelocity({speed, 0.0f});
}

void Shuttle::FixedUpdate() {
  auto* body = GetComponent<engine::Rigidbody2D>();
  if (body == nullptr) return;
  const float x = transform().position().x;
  const float velocity = body->velocity().x;
  // The velocity test lets a body that is past the limit but already heading back carry on. This
  // relies on speed being positive; the turn comes on the first fixed step at or beyond the limit.
  if (x >= maxX && velocity > 0.0f) body->SetVelocity({-speed, 0.0f});
  if (x <= minX && velocity < 0.0f) body->SetVelocity({speed, 0.0f});
}

void SensorGlow::ShowCount() {
  if (counter) counter->text = fmt::format("{} {}", counterPrefix, contacts_);
}

void SensorGlow::OnTriggerEnter2D(engine::Collider2D& other) {
  const Vec3 centre = transform().position();
  const Vec3 towards = other.transform().position() - centre;
  const float distance = towards.Magnitude();
  // The contact is the rim point facing the other object's centre. For a sensor at the origin with
  // radius 1 and an object at (3, 4), the distance is 5 and the point (0.6, 0.8). When both
  // centres coincide there is no direction, so the left side is used and a division by zero
  // avoided.
  const Vec3 direction = distance > 0.0f ? towards * (1.0f / distance) : Vec3{-1.0f, 0.0f, 0.0f};
  const Vec3 contact = centre + direction * radius;

  LightUp();
  if (burst) {
    engine::ObjectPool& pool = engine::ObjectPool::Of(world());
    engine::BurstEffect& effect = pool.Take(*burst, contact);
    // The return is booked at once with the effect's duration as its delay, so nothing has to keep
    // track of the burst.
    pool.Return(effect.gameObject(), effect.duration);
  }
  if (hitSound) hitSound->Play();
  if (floatingTexts) floatingTexts->ShowFloatingText(floatingText, contact + floatingOffset, floatingColor);
  ++contacts_;
  ShowCount();
}

// Eased in, so the light holds for a moment before it fades.
void SensorGlow::LightUp() {
  if (!sprite) return;
  sprite->SetColor(litColor);
  // The tween's callback gets copies of the sprite reference and colours, so changing the fields
  // during a fade does not affect it.
  Ref<engine::SpriteRenderer> target = sprite;
  const Color from = litColor;
  const Color to = restColor;
  // Halfway through the time, the quadratic ease has covered only a quarter of the fade.
  engine::Tween::Float(
      *this, 0.0f, 1.0f, glowSeconds,
      [target, from, to](float t) {
        if (target) target->SetColor(Lerp(from, to, t));
      },
      engine::Ease::InQuad, "glow");
}

void Pulse::Start() {
  transform().SetLocalScale({minScale, minScale, 1.0f});
  Run(true);
}

// Starts one half and chains the opposite one to its end. The speed is read here, so a half period
// of 0.5 at speed 2 lasts 0.25 seconds; the speed must be above zero.
void Pulse::Run(bool growing) {
  const float to = growing ? maxScale : minScale;
  Ref<Pulse> self(this);
  engine::Tween::Scale(transform(), {to, to, 1.0f}, halfPeriod / speed_, engine::Ease::InOutQuad)
      .OnComplete([self, growing] {
        if (self) self->Run(!growing);
      });
}

// The target alternates between 1 and 0, since each end starts a run to 1 - to. Without a fill bar
// the chain never begins.
void FillSweep::Run(float to) {
  auto* bar = GetComponent<engine::ui::FillBar>();
  if (bar == nullptr) return;
  Ref<FillSweep> self(this);
  engine::ui::UiTween::Fill(*bar, to, seconds, engine::Ease::InOutQuad).OnComplete([self, to] {
    if (self) self->Run(1.0f - to);
  });
}

void ShowcaseTabs::Listen(engine::ui::SegmentSwitch& segments) {
  // The callback uses this object, so the connection is kept as a member. Only later changes reach
  // Show; the tab selected at this moment is not shown by this call.
  selection_ = segments.onSelectionChanged().Connect([this](int index) { Show(index); });
}

void ShowcaseTabs::Show(int index) {
  // An index outside the list leaves the info line as it was, while the loops below still run and
  // deselect every label. The sign is tested before the cast to an unsigned type.
  if (info && index >= 0 && index < static_cast<int>(infos.size()))
    info->text = infos[static_cast<std::size_t>(index)];
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (labels[i]) labels[i]->SetColor(static_cast<int>(i) == index ? selectedLabel : deselectedLabel);
  }
  // Several titles may belong to one tab, so they are matched by their tab number, not by position
  // as the labels are.
  for (const Title& title : titles) {
    if (title.text) title.text->SetColor(title.tab == index ? highlight : muted);
  }
}

}  // namespace Kelvora::Showcase
