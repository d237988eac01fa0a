/*
 * Assembles the pieces of the build phase from engine components: buttons, the coin balance, the
 * hand with its trays, the recycler, the module panel and the stars. Each builder creates its
 * objects, then passes pointers or Refs to the gameplay components that use them later. Interface
 * pieces are laid out in canvas units from a rectangle's corner, while the hand, recycler and
 * stars use world units around a centre. The AddPriceLook overloads come after the others, since
 * they decorate a button or unlocker that already exists.
 */
#include "game/scenes/BuildPhaseParts.h"

#include <cmath>
#include <cstdint>
#include <functional>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackSteps.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/build/CellsUnlocker.h"
#include "game/build/PlacementPreview.h"
#include "game/build/ShapeManager.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/CurrencyViewer.h"
#include "game/scenes/AffordableLook.h"
#include "game/ship/SpaceShip.h"
#include "game/ui/UiKit.h"

namespace Kelvora::BuildPhaseParts {

using engine::CanvasRect;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace Ui;

namespace {

// Trays and the recycle plate show this much rim (world units) around their faces.
constexpr float kRim = 0.08f;
// The recycle plate's caption is laid out in this many canvas units to a world unit.
constexpr float kCaptionUnitsPerWorldUnit = 100.0f;

}  // namespace

engine::SpriteRenderer& AddSprite(GameObject& object, const std::string& sprite, engine::Color colour,
                                  Vec2 size, int order) {
  auto& renderer = object.AddComponent<engine::SpriteRenderer>(sprite, colour, order);
  renderer.SetSize(size);
  return renderer;
}

engine::ui::Image& AddPanel(engine::ui::RectTransform& element, engine::Color colour) {
  auto& image = element.gameObject().AddComponent<engine::ui::Image>();
  image.SetColor(colour);
  // Panels are decoration, often laid over a button, so they must not take the finger from what
  // lies beneath. An element that should catch taps needs its own Image, as in AddPaddedButton.
  image.raycastTarget = false;
  return image;
}

engine::ui::Text& ButtonLabel(engine::ui::Button& button) {
  // Only direct children are searched and the first text wins. Text nested deeper is passed over,
  // and a new "Label" child is then created.
  for (std::size_t i = 0; i < button.gameObject().childCount(); ++i) {
    if (auto* text = button.gameObject().GetChild(i).GetComponent<engine::ui::Text>()) return *text;
  }
  return button.gameObject().CreateChild("Label").AddComponent<engine::ui::Text>();
}

Vec2 Centre(CanvasRect rect) {
  return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}

engine::ui::Button& AddPaddedButton(GameObject& parent, std::string name, CanvasRect rect, Vec2 face,
                                    std::string label, const BlockButtonStyle& style) {
  engine::ui::RectTransform& target = AddElement(parent, std::move(name), rect);
  // Clear, but it takes the finger.
  target.gameObject().AddComponent<engine::ui::Image>().SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
  auto& button = target.gameObject().AddComponent<engine::ui::Button>();
  // Centres the face in the larger touch target: a 110 by 96 face in a 150 by 150 target starts at
  // (20, 27), relative to the target and not to the parent.
  const CanvasRect faceRect{(rect.width - face.x) / 2.0f, (rect.height - face.y) / 2.0f, face.x, face.y};
  engine::ui::RectTransform& element = AddElement(target.gameObject(), "Face", faceRect);
  // The face is only drawn: the target takes the finger and tints the face while pressed.
  engine::ui::Image& faceImage = AddPanel(element, style.face);
  // The shade takes the bottom strip of the face and the label is centred in what remains. With a
  // face 96 high and a shade of 8, the shade starts at 88 and the label area is 88 high.
  AddPanel(AddElement(element.gameObject(), "Shade",
                      {0.0f, face.y - style.shadeHeight, face.x, style.shadeHeight}),
           style.shade);
  AddLabel(AddElement(element.gameObject(), "Label", {0.0f, 0.0f, face.x, face.y - style.shadeHeight}),
           std::move(label), style.labelSize, style.label, true);
  button.SetTargetGraphic(&faceImage);
  AddClickSound(button);
  return button;
}

void BuildCoinBalance(GameObject& canvas, CanvasRect rect, float iconInset, float amountSize) {
  engine::ui::RectTransform& chip = AddElement(canvas, "Coins", rect);
  AddPanel(chip, kBarTrack);
  // The icon is a square as high as the chip less an inset above and below. For a height of 60 and
  // an inset of 10 it is 40 wide, from x 15 to 55.
  const float iconSide = rect.height - 2.0f * iconInset;
  // The coin keeps its own gold.
  auto& icon =
      AddPanel(AddElement(chip.gameObject(), "Icon", {iconInset * 1.5f, iconInset, iconSide, iconSide}),
               Color{1.0f, 1.0f, 1.0f, 1.0f});
  if (const auto* currencies = Pelliq::CurrencyManager::Instance())
    icon.sprite = currencies->GetIconForCurrency(CurrencyType::CURRENCY_COIN);
  // Continues the same sums: the amount starts at 25 + 40 = 65, one inset after the icon, and ends
  // 15 before the chip's right edge. A chip 200 wide therefore leaves it 120.
  const float amountLeft = iconInset * 2.5f + iconSide;
  engine::ui::RectTransform& amount =
      AddElement(chip.gameObject(), "Amount",
                 {amountLeft, 0.0f, rect.width - amountLeft - iconInset * 1.5f, rect.height});
  auto& viewer = amount.gameObject().AddComponent<Pelliq::CurrencyViewer>();
  viewer.currencyType = CurrencyType::CURRENCY_COIN;
  viewer.currencyText =
      &AddLabel(amount, "0", amountSize, kTitle, true, engine::ui::HorizontalAlignment::Right);
}

namespace {

// The refusal cue over `seconds`: a wince of `wince` of `target`'s size and a flash of `flashed`.
engine::FeedbackPlayer& AddRefusal(GameObject& target, engine::Component& flashed, Color flash, float seconds,
                                   float wince) {
  // One after the other: the wince first, then the flash.
  auto& cue = target.CreateChild("Refused").AddComponent<engine::FeedbackPlayer>();
  // Each step gets half of the time, so the two in sequence fill `seconds`: 0.3 becomes 0.15 and
  // 0.15.
  cue.AddStep<engine::ScalePunchStep>(engine::Ref<GameObject>(target), Vec3{wince, wince, 0.0f},
                                      seconds / 2.0f);
  cue.AddStep<engine::ColorFlashStep>(engine::Ref<engine::Component>(flashed), flash, seconds / 2.0f);
  return cue;
}

}  // namespace

void AddPriceLook(engine::ui::Button& reroll, ShapeManager& hand, Color flash, float seconds, float wince) {
  GameObject& object = reroll.gameObject();
  auto& look = object.AddComponent<AffordableLook>();
  // The handlers below can outlive the hand, so they hold a Ref and test it on each call. Once the
  // hand is gone the price reads 0 and no refusal is connected.
  engine::Ref<ShapeManager> shapes(hand);
  look.price = [shapes] { return shapes ? std::int64_t{shapes->RerollPrice()} : std::int64_t{0}; };
  // The button needs an Image on its own object, since it is dereferenced below as the graphic to
  // flash. Beyond it, only images and texts on direct children are dimmed.
  auto* face = object.GetComponent<engine::ui::Image>();
  look.graphics.emplace_back(face);
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    GameObject& child = object.GetChild(i);
    if (auto* image = child.GetComponent<engine::ui::Image>()) look.graphics.emplace_back(image);
    if (auto* text = child.GetComponent<engine::ui::Text>()) look.graphics.emplace_back(text);
  }
  look.refused = &AddRefusal(object, *face, flash, seconds, wince);
  look.refusals = [shapes](std::function<void()> cue) {
    return shapes ? shapes->OnRerollRefused.Connect(std::move(cue)) : engine::Connection{};
  };
  engine::Ref<AffordableLook> lookRef(look);
  reroll.onClick().Add([shapes, lookRef] {
    // With 50 coins and a price going from 20 to 40, the coin event compares the remaining 30 with
    // 20 and leaves the look bright; the refresh after the reroll compares it with 40 and dims it.
    if (ShapeManager* held = shapes.get()) held->RerollShapes();
    // A paid reroll raises the next price after the coins have changed.
    if (AffordableLook* shown = lookRef.get()) shown->Refresh();
  });
}

void AddPriceLook(CellsUnlocker& unlocker, engine::SpriteRenderer& plate, engine::ui::Text& price,
                  Color flash, float seconds, float wince) {
  auto& look = unlocker.gameObject().AddComponent<AffordableLook>();
  engine::Ref<CellsUnlocker> panel(unlocker);
  // A price with a fraction is refused by the coins below it.
  look.price = [panel] {
    // A cost of 12.5 becomes 13, so 12 coins show as too few. A plain cast would give 12 and show
    // the unlock as affordable.
    return panel ? static_cast<std::int64_t>(std::ceil(panel->Cost)) : std::int64_t{0};
  };
  look.graphics = {engine::Ref<engine::Component>(plate), engine::Ref<engine::Component>(price)};
  // The wince scales the price's parent, so whatever surrounds the text moves with it; a text
  // without a parent is scaled itself. The flash goes to the plate instead.
  GameObject& tag = price.gameObject().transform().parent() != nullptr
                        ? price.gameObject().transform().parent()->gameObject()
                        : price.gameObject();
  look.refused = &AddRefusal(tag, plate, flash, seconds, wince);
  look.refusals = [panel](std::function<void()> cue) {
    return panel ? panel->OnUnlockRefused.Connect(std::move(cue)) : engine::Connection{};
  };
}

void BuildStars(engine::Scene& scene, Vec2 halfSize) {
  GameObject& stars = scene.CreateObject("Stars");
  // The fixed seed repeats the same sequence on every call, so a given extent gets the same sky
  // each time. Changing the seed, or the number or order of the draws, rearranges the stars.
  std::uint32_t state = 0x9E3779B9u;
  auto next = [&state] {
    // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The upper 24 bits fit a
    // float exactly, so the result runs from 0 up to but not including 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  // About as dense whatever the screen's extent.
  const int count = static_cast<int>(halfSize.x * halfSize.y * 0.9f);
  for (int i = 0; i < count; ++i) {
    GameObject& star = stars.CreateChild(fmt::format("Star {}", i));
    // Maps each draw from 0..1 to the range from minus to plus the half extent. A braced list is
    // evaluated left to right, so x always takes its draw before y.
    star.transform().SetLocalPosition(
        {(next() * 2.0f - 1.0f) * halfSize.x, (next() * 2.0f - 1.0f) * halfSize.y, 0.0f});
    // Diameters run from 0.03 to 0.09, and the alpha below from 0.18 to 0.58.
    const float size = 0.03f + 0.06f * next();
    AddSprite(star, "circle", kStar.WithAlpha(0.18f + 0.4f * next()), {size, size}, kStarOrder);
  }
}

// `count` sets only how many trays are drawn; the hand is not told it, so it has to agree with the
// number of shapes the hand lays out.
ShapeManager& BuildHand(engine::Scene& scene, Drovane::Gameplay::SpaceShip& ship, int count,
                        const HandLayout& layout) {
  GameObject& object = scene.CreateObject("Hand");
  auto& hand = object.AddComponent<ShapeManager>();
  GameObject& slots = object.CreateChild("Slots");
  slots.transform().SetLocalPosition(layout.centre);
  hand.Contianer = &slots;
  hand.OffsetX = layout.slotSpacing;
  hand.dragOffset = layout.dragOffset;
  hand.slotSize = layout.slotSize;
  hand.playerShip = &ship;
  object.CreateChild("Placement Preview").AddComponent<PlacementPreview>().hand = &hand;

  GameObject& trays = object.CreateChild("Trays");
  trays.transform().SetLocalPosition(layout.centre);
  const Vec2 size = layout.slotSize;
  for (int i = 0; i < count; ++i) {
    GameObject& tray = trays.CreateChild(fmt::format("Tray {}", i));
    // Spreads the trays evenly about the centre: with a spacing of 2, three trays stand at -2, 0
    // and 2, and four at -3, -1, 1 and 3. Slots and trays share one centre and spacing, so change
    // them together.
    tray.transform().SetLocalPosition(
        {layout.slotSpacing * (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f), 0.0f, 0.0f});
    // The rim is a slightly larger sprite behind the face, which needs the higher order to stay on
    // top of it.
    AddSprite(tray, "rounded_cell", kTealDim.WithAlpha(0.55f), {size.x + kRim, size.y + kRim}, kFloorOrder);
    AddSprite(tray.CreateChild("Face"), "rounded_cell", kPanel, size, kFloorOrder + 1);
  }
  return hand;
}

GameObject& BuildRecycler(engine::Scene& scene, const RecyclerLayout& layout) {
  GameObject& recycler = scene.CreateObject("Recycler");
  // Without a layer of this name the object keeps the one it was created with.
  if (const auto layer = engine::Layers::NameToLayer("Recycler")) recycler.SetLayer(*layer);
  recycler.transform().SetLocalPosition(layout.centre);
  auto& box = recycler.AddComponent<engine::BoxCollider2D>();
  box.SetSize(layout.size);
  box.SetIsTrigger(true);
  AddSprite(recycler, "rounded_cell", kAmberShade.WithAlpha(0.8f),
            {layout.size.x + kRim, layout.size.y + kRim}, kFloorOrder);
  AddSprite(recycler.CreateChild("Face"), "rounded_cell", Color::FromHex(0x2A1A10), layout.size,
            kFloorOrder + 1);

  // The caption's canvas covers the whole plate: 3 by 1 world units become 300 by 100 canvas
  // units, and the caption size is measured in those.
  auto& caption =
      AddWorldCanvas(recycler, "Caption",
                     {layout.size.x * kCaptionUnitsPerWorldUnit, layout.size.y * kCaptionUnitsPerWorldUnit},
                     kCaptionUnitsPerWorldUnit, kRecyclerLabelOrder);
  AddLabel(AddStretched(caption.gameObject(), "Text"), "SELL", layout.captionSize, kAmber, true);
  return recycler;
}

void BuildModuleInfo(GameObject& canvas, ShapeManager& hand, const ModuleInfoLayout& layout) {
  const CanvasRect rect = layout.rect;
  engine::ui::RectTransform& panel = AddElement(canvas, "Module Info", rect);
  AddPanel(panel, kPanel);
  AddPanel(AddElement(panel.gameObject(), "Accent", {0.0f, 0.0f, layout.accentWidth, rect.height}), kAmber);
  const float inner = rect.width - 2.0f * layout.textInset;
  // `nameTop` is a fraction of the panel's height, while the other measures are canvas units. A
  // height of 200 and a fraction of 0.25 put the name at 50, and an offset of 60 puts the
  // description at 110.
  const float nameTop = rect.height * layout.nameTop;
  engine::ui::Text& name =
      AddLabel(AddElement(panel.gameObject(), "Name", {layout.textInset, nameTop, inner, layout.nameHeight}),
               "", layout.nameSize, kAmber, true, engine::ui::HorizontalAlignment::Left);
  engine::ui::Text& description = AddLabel(
      AddElement(panel.gameObject(), "Description",
                 {layout.textInset, nameTop + layout.descriptionOffset, inner, layout.descriptionHeight}),
      "", layout.descriptionSize, kTitle, false, engine::ui::HorizontalAlignment::Left);
  description.wordWrap = true;
  // The hand receives the panel and both texts, which are still empty, so the panel starts hidden.
  hand.moduleInfo = &panel.gameObject();
  hand.moduleInfo_Name = &name;
  hand.moduleInfo_Desc = &description;
  panel.gameObject().SetActive(false);
}

}  // namespace Kelvora::BuildPhaseParts
