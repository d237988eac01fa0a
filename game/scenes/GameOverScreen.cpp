/*
 * Builds the match's game-over screen in one pass: a canvas with a dim and a card on it, and the
 * UIGameOver component that receives pointers to the pieces. The texts and colours set here are
 * start values, since no match result is read while building. Parts whose number varies are
 * prepared differently: the round markers are laid out from a count, while the chest cards are
 * left to a template. The buttons do no work of their own and call back into the component. The
 * opponent has to exist before the screen is built.
 */
#include "game/scenes/GameOverScreen.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackSteps.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/screens/UIChestCard.h"
#include "game/meta/screens/UIGameOver.h"
#include "game/scenes/BuildPhaseParts.h"
#include "game/scenes/GameSceneLayout.h"
#include "game/ui/UiKit.h"

namespace Kelvora {
namespace {

using Drovane::UIChestCard;
using Drovane::UIGameOver;
using engine::CanvasRect;
using engine::GameObject;
using engine::ui::HorizontalAlignment;
using namespace Ui;
using BuildPhaseParts::AddPanel;

constexpr GameSceneLayout kLayout{};

// A layout label carries both a rectangle and a text size; this unpacks the two so that a caller
// names the spot once. Text is centred and regular unless asked otherwise.
engine::ui::Text& Label(GameObject& parent, const std::string& name, const GameSceneLayout::Label& place,
                        std::string text, Color colour, bool bold = false,
                        HorizontalAlignment alignment = HorizontalAlignment::Center) {
  return AddLabel(AddElement(parent, name, place.rect), std::move(text), place.size, colour, bold, alignment);
}

// The colour tints the sprite, so white leaves a picture as it was drawn, which is what the gem
// uses. AddPanel keeps the image from taking the finger.
engine::ui::Image& Picture(GameObject& parent, const std::string& name, CanvasRect rect,
                           const std::string& sprite, Color colour) {
  engine::ui::Image& image = AddPanel(AddElement(parent, name, rect), colour);
  image.sprite = sprite;
  return image;
}

// The prefab's recipe for one chest card. The root gets its size here, but its position is left to
// whoever places the cards.
std::shared_ptr<const engine::Prefab<UIChestCard>> MakeChestCardTemplate() {
  return std::make_shared<engine::Prefab<UIChestCard>>("Chest Card", [](GameObject& root) -> UIChestCard& {
    constexpr GameSceneLayout::ChestCard layout = kLayout.chestCard;
    auto& rect = root.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchor({0.0f, 0.0f});
    rect.sizeDelta = {layout.size.x, layout.size.y};
    auto& card = root.AddComponent<UIChestCard>();

    // Back and face are two full-size children of the same root, and the card gets a pointer to
    // each, so it can change sides without building anything.
    engine::ui::RectTransform& back = AddStretched(root, "Back");
    AddPanel(back, layout.back);
    Label(back.gameObject(), "Mark", layout.backMark, "?", kTitle, true);
    card.back = &back.gameObject();

    engine::ui::RectTransform& face = AddStretched(root, "Face");
    AddPanel(face, layout.face);
    GameObject& faceObject = face.gameObject();
    card.moduleIcon = &Picture(faceObject, "Icon", layout.icon, "square", kTitle);
    card.unitIcon = &Picture(faceObject, "Unit Icon", layout.unitIcon, "", kTitle);
    card.txt_ModuleName =
        &Label(faceObject, "Name", layout.name, "", kTitle, true, HorizontalAlignment::Left);
    card.txt_ModuleName->wordWrap = true;
    card.txt_Level = &Label(faceObject, "Level", layout.level, "", kMuted, false, HorizontalAlignment::Left);
    card.txt_Count = &Label(faceObject, "Count", layout.count, "", kAmber, true, HorizontalAlignment::Left);
    engine::ui::RectTransform& badge = AddElement(faceObject, "New", layout.newLabel);
    AddPanel(badge, kAmber);
    AddLabel(AddStretched(badge.gameObject(), "Label"), "NEW", layout.newSize, kInk, true);
    card.newLabel = &badge.gameObject();
    engine::ui::RectTransform& bar = AddElement(faceObject, "Progress", layout.bar);
    auto& fill = bar.gameObject().AddComponent<engine::ui::FillBar>();
    fill.backgroundColor = kInk;
    card.progress = &fill;
    card.txt_Progress =
        &AddLabel(AddStretched(bar.gameObject(), "Cards"), "", layout.progressSize, kTitle, true);
    card.arrow = &Picture(faceObject, "Arrow", layout.arrow, "triangle", kTeal).gameObject();
    card.face = &faceObject;

    // The punch targets the root and not the face, so the whole card moves, whichever side is up.
    auto& reveal = root.AddComponent<engine::FeedbackPlayer>();
    reveal.AddStep<engine::ScalePunchStep>(
        engine::Ref<GameObject>(root), engine::Vec3{layout.punch, layout.punch, 0.0f}, layout.punchDuration);
    card.revealFeedback = &reveal;
    return card;
  });
}

// The round markers of a side, from the left edge of `left` or towards the right edge of
// `right`.
void BuildMarkers(GameObject& card, const std::string& side, int rounds, float left, float right,
                  std::vector<engine::Ref<engine::ui::Image>>& markers) {
  constexpr GameSceneLayout::GameOver layout = kLayout.gameOver;
  // The distance between the left edges of two neighbouring markers.
  const float step = layout.markerSize + layout.markerSpacing;
  for (int i = 0; i < rounds; ++i) {
    // A `right` above zero chooses right alignment and `left` is then ignored; zero means there is
    // no right edge. The spacing is added back because no gap follows the last marker. Say the
    // size is 40, the spacing 10 and `right` 1000: three markers start at 860, 910 and 960, and
    // the last ends at 1000. Both sides are filled from left to right, and zero rounds give no
    // markers.
    const float x = right > 0.0f ? right - static_cast<float>(rounds - i) * step + layout.markerSpacing
                                 : left + static_cast<float>(i) * step;
    engine::ui::Image& marker =
        Picture(card, side + " Round " + std::to_string(i + 1),
                {x, layout.markersTop, layout.markerSize, layout.markerSize}, "rounded_cell", kBarTrack);
    markers.emplace_back(marker);
  }
}

}  // namespace

void BuildGameOverScreen(engine::Scene& scene, int rounds, const std::string& placeholderName,
                         Drovane::Gameplay::EnemyAI& opponent) {
  constexpr GameSceneLayout::GameOver layout = kLayout.gameOver;
  constexpr float kWidth = GameSceneLayout::GameOver::kCardWidth;
  GameObject& root = scene.CreateObject("Game Over Overlay");
  root.AddComponent<engine::ui::Canvas>().sortingOrder = kLayout.orders.overlays;
  engine::ui::RectTransform& dim = AddStretched(root, "Game Over");
  // The dim takes the finger, so nothing under it can be pressed.
  dim.gameObject().AddComponent<engine::ui::Image>().SetColor(kLayout.overlay.dim);
  engine::ui::RectTransform& face = AddElement(dim.gameObject(), "Card", layout.card);
  AddPanel(face, kPanel);
  AddPanel(AddElement(face.gameObject(), "Rule", {0.0f, 0.0f, kWidth, kLayout.overlay.rule}), kTeal);
  GameObject& card = face.gameObject();

  // The component has an object of its own, outside the container. Were it on the dim, switching
  // the dim off would disable the component along with it.
  auto& screen = scene.CreateObject("Game Over Screen").AddComponent<UIGameOver>();
  screen.container = &dim.gameObject();
  screen.enemyNamePlaceholder = placeholderName;
  Label(card, "Caption", layout.caption, "MATCH OVER", kMuted, true);

  // One pass for each outcome. Both panels take the same rectangle, so they cover each other and
  // are meant to be shown one at a time. Their titles start empty.
  for (const bool won : {true, false}) {
    engine::ui::RectTransform& panel = AddElement(card, won ? "Win Panel" : "Lose Panel", layout.outcome);
    AddPanel(panel, won ? layout.winFace : layout.loseFace);
    engine::ui::Text& title =
        AddLabel(AddStretched(panel.gameObject(), "Title"), "", layout.outcomeSize, layout.outcomeText, true);
    (won ? screen.panel_win : screen.panel_lose) = &panel.gameObject();
    (won ? screen.winTitle : screen.loseTitle) = &title;
  }

  screen.playerName =
      &Label(card, "Player Name", layout.playerName, "YOU", kTeal, true, HorizontalAlignment::Left);
  Label(card, "Versus", layout.versus, "VS", kMuted, true);
  screen.enemyName = &Label(card, "Enemy Name", layout.enemyName, placeholderName, layout.loseFace, true,
                            HorizontalAlignment::Right);
  // The player's markers begin at the left edge of the player's name, and the enemy's end at the
  // right edge of the enemy's name, so each row lines up with its side.
  BuildMarkers(card, "Player", rounds, layout.playerName.rect.x, 0.0f, screen.playerHPBars);
  BuildMarkers(card, "Enemy", rounds, 0.0f, layout.enemyName.rect.x + layout.enemyName.rect.width,
               screen.enemyHPBars);
  // The filled colours repeat those of the two names. The empty colour is the one BuildMarkers
  // starts with, so a marker not yet touched already reads as empty.
  screen.hpFilled_player = kTeal;
  screen.hpFilled_enemy = layout.loseFace;
  screen.hpEmpty = kBarTrack;

  Label(card, "Gems Caption", layout.gemsCaption, "GEMS", kMuted, true, HorizontalAlignment::Left);
  Picture(card, "Gem", layout.gemIcon, "gem", Color{1.0f, 1.0f, 1.0f, 1.0f});
  screen.GemText = &Label(card, "Gems", layout.gems, "0", kAmber, true, HorizontalAlignment::Left);
  Label(card, "XP Caption", layout.xpCaption, "XP", kMuted, true, HorizontalAlignment::Left);
  screen.xpText = &Label(card, "XP", layout.xp, "0", kTeal, true, HorizontalAlignment::Left);
  Label(card, "Level Caption", layout.levelCaption, "LEVEL", kMuted, true);
  engine::ui::RectTransform& badge = AddElement(card, "Level Badge", layout.levelBadge);
  AddPanel(badge, kBarTrack);
  screen.xpLevel = &AddLabel(AddStretched(badge.gameObject(), "Level"), "1", layout.levelSize, kTitle, true);
  engine::ui::RectTransform& bar = AddElement(card, "XP Bar", layout.xpBar);
  auto& fill = bar.gameObject().AddComponent<engine::ui::FillBar>();
  fill.backgroundColor = kBarTrack;
  fill.SetFillColor(kTeal);
  screen.xpPreogress = &fill;

  // The caption and the cards' parent are children of one object, so they can be shown or hidden
  // together. The chest's buttons are not among them: they belong to the card.
  engine::ui::RectTransform& chest = AddElement(card, "Chest", layout.chest);
  Label(chest.gameObject(), "Chest Caption", layout.chestCaption, "CHEST", kAmber, true);
  screen.chestContainer = &chest.gameObject();
  screen.chestCardsParent = &AddElement(chest.gameObject(), "Chest Cards", layout.chestCards).gameObject();
  // No chest card is made here. The screen gets the template, the row length and the spacing, and
  // has what it needs to lay out as many as the chest holds.
  screen.chestCardTemplate = MakeChestCardTemplate();
  screen.cardsPerRow = kLayout.chestCard.perRow;
  screen.cardSpacing = kLayout.chestCard.spacing;

  screen.opponent = &opponent;
  screen.recordText = &Label(card, "Replayed Game", layout.record, "", kMuted, false);
  // Hidden while there is no recorded game to name.
  screen.recordText->gameObject().SetActive(false);

  // The three buttons share one rectangle, so showing two at once would put one over the other.
  engine::ui::Button& next =
      AddBlockButton(card, "Continue Button", layout.button, "CONTINUE", kLayout.buttons.primary);
  engine::ui::Button& open =
      AddBlockButton(card, "Chest Button", layout.button, "OPEN CHEST", layout.chestButton);
  engine::ui::Button& done =
      AddBlockButton(card, "Chest Continue Button", layout.button, "CONTINUE", kLayout.buttons.primary);
  screen.btnContinue = &next;
  screen.btnChest = &open;
  screen.btnContinueChest = &done;
  // The handlers copy this Ref and test it at each tap, so a tap does nothing once the screen is
  // gone.
  engine::Ref<UIGameOver> self(screen);
  // Both CONTINUE buttons leave through the same GoToMenu, whether or not a chest came first.
  for (engine::ui::Button* button : {&next, &done}) {
    button->onClick().Add([self] {
      if (UIGameOver* shown = self.get()) shown->GoToMenu();
    });
  }
  open.onClick().Add([self] {
    if (UIGameOver* shown = self.get()) shown->OpenChest();
  });
}

}  // namespace Kelvora
