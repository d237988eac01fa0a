/*
 * Builds the main menu: a canvas with the deck, talents and battle pages between a top bar and a
 * bottom bar, plus a separate canvas for banners. Positions and sizes come from kLayout, while the
 * battle page's timings come from the registry's scene content. Builders create objects and hand
 * pointers to the controllers, which drive them afterwards. A tap on a tab goes through the
 * SegmentSwitch to UIMenuManager, which handles the page, and to BottomHUDController, which
 * handles the tab's look. The order of panels and the order of tabs must therefore agree, and the
 * battle panel must exist before the pages that attach to its container.
 */
#include "game/scenes/MainMenuScene.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FeedbackSteps.h"
#include "engine/render/CanvasMapping.h"
#include "engine/tween/UiTransition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/SegmentSwitch.h"
#include "engine/ui/Text.h"
#include "game/content/GameContent.h"
#include "game/core/SOReferenceProvider.h"
#include "game/core/SharedTypes.h"
#include "game/match/AnnouncementManager.h"
#include "game/match/AnnouncementTemplate.h"
#include "game/meta/Currency.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/CurrencyViewer.h"
#include "game/meta/screens/BaseMenuPanel.h"
#include "game/scenes/DeckPage.h"
#include "game/scenes/MainMenuLayout.h"
#include "game/scenes/MenuMusic.h"
#include "game/scenes/ReplaysPage.h"
#include "game/scenes/SettingsPage.h"
#include "game/scenes/TalentsPage.h"
#include "game/scenes/TitleCard.h"
#include "game/shell/BottomHUDController.h"
#include "game/shell/MenuPanel_Battle.h"
#include "game/shell/UIMenuManager.h"
#include "game/ui/UiKit.h"

namespace Kelvora {
namespace {

using engine::CanvasRect;
using namespace Shell;
using namespace Ui;

// Being constexpr, the layout lets each builder below take its own section as a compile-time copy,
// so a size is changed in MainMenuLayout.h and not here.
constexpr MainMenuLayout kLayout{};
// Over the menu, under the loading screen.
constexpr int kBannerOrder = 30;

// A balance chip: the currency's icon and its balance, kept up to date by a viewer.
void AddBalance(engine::ui::RectTransform& bar, CurrencyType type, CanvasRect rect) {
  constexpr MainMenuLayout::Balances layout = kLayout.balances;
  engine::ui::RectTransform& chip =
      AddElement(bar.gameObject(), std::string(Pelliq::CurrencyTypeName(type)), rect);
  chip.gameObject().AddComponent<engine::ui::Image>().SetColor(kBarTrack);

  // The icon is a square inset equally on each side: in a chip 96 high it sits at (18, 18) and
  // measures 96 - 2 * 18 = 60.
  engine::ui::RectTransform& icon =
      AddElement(chip.gameObject(), "Icon",
                 {layout.iconInset, layout.iconInset, rect.height - 2 * layout.iconInset,
                  rect.height - 2 * layout.iconInset});
  auto& iconImage = icon.gameObject().AddComponent<engine::ui::Image>();
  // Without a currency manager the chip is still built, with its icon left as a plain tinted
  // square. The manager is made in the init scene, so it is normally there before the menu.
  if (auto* currencies = Pelliq::CurrencyManager::Instance())
    iconImage.sprite = currencies->GetIconForCurrency(type);
  iconImage.SetColor(type == CurrencyType::CURRENCY_COIN ? kAmber : kTeal);
  iconImage.raycastTarget = false;

  // The icon and its insets fill a square as wide as the chip is high (18 + 60 + 18 = 96), so the
  // text can start there. The 244 wide coin chip leaves 244 - 96 - 18 = 130 for the amount.
  const float textLeft = rect.height;
  engine::ui::RectTransform& amount = AddElement(
      chip.gameObject(), "Amount", {textLeft, 0.0f, rect.width - textLeft - layout.iconInset, rect.height});
  auto& viewer = amount.gameObject().AddComponent<Pelliq::CurrencyViewer>();
  viewer.currencyType = type;
  viewer.currencyText =
      &AddLabel(amount, "0", layout.amountSize, kTitle, true, engine::ui::HorizontalAlignment::Right);
}

void BuildTopBar(engine::GameObject& canvas) {
  constexpr MainMenuLayout::TopBar layout = kLayout.topBar;
  constexpr MainMenuLayout::Balances balancesLayout = kLayout.balances;
  engine::ui::RectTransform& bar =
      AddElement(canvas, "Top Bar", {0.0f, 0.0f, engine::kCanvasWidth, layout.height});
  bar.gameObject().AddComponent<engine::ui::Image>().SetColor(layout.face);
  engine::ui::RectTransform& rule = AddElement(
      bar.gameObject(), "Rule", {0.0f, layout.height - layout.rule, engine::kCanvasWidth, layout.rule});
  auto& line = rule.gameObject().AddComponent<engine::ui::Image>();
  line.SetColor(kTealDim);
  line.raycastTarget = false;

  engine::ui::RectTransform& name = AddElement(
      bar.gameObject(), "Deck Name", {layout.inset, 0.0f, layout.nameWidth, layout.height - layout.rule});
  AddLabel(name, "COMMAND DECK", layout.nameSize, kTeal, true, engine::ui::HorizontalAlignment::Left);

  // The coin and gem balances, right-aligned in the bar.
  engine::ui::RectTransform& balances =
      AddElement(bar.gameObject(), kCurrencyBarName,
                 {engine::kCanvasWidth - layout.inset - balancesLayout.width,
                  (layout.height - layout.rule - balancesLayout.height) / 2.0f, balancesLayout.width,
                  balancesLayout.height});
  // The gap is taken from the coin chip alone: slots are 520 / 2 = 260 wide, so coins get 244 and
  // gems the full 260, which keeps the gem chip flush with the right inset.
  const float slotWidth = balancesLayout.width / 2.0f;
  AddBalance(balances, CurrencyType::CURRENCY_COIN,
             {0.0f, 0.0f, slotWidth - balancesLayout.gap, balancesLayout.height});
  AddBalance(balances, CurrencyType::CURRENCY_GEMS, {slotWidth, 0.0f, slotWidth, balancesLayout.height});
}

// The battle page: the title artwork, the player's level and experience, PLAY with the hint
// under it, and the matching lines that replace the hint while an opponent is sought.
Mirrowen::MenuPanel_Battle& BuildBattlePanel(engine::GameObject& pages, const Content::MenuContent& content) {
  // The panel component sits on the holder and the page it controls is a child, so switching the
  // page off leaves the component's own object active. The settings and replays pages are later
  // attached to this same Container.
  engine::GameObject& holder = pages.CreateChild("Battle Panel");
  holder.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& panel = holder.AddComponent<Mirrowen::MenuPanel_Battle>();
  engine::ui::RectTransform& page = AddStretched(holder, "Battle Page");
  panel.Container = &page.gameObject();
  panel.BotMatchingTime = content.BotMatchingTime;
  panel.OpponentRevealSeconds = content.OpponentRevealSeconds;

  engine::GameObject& canvas = page.gameObject();
  BuildTitleArt(canvas, kLayout.title);
  AddLabel(AddElement(canvas, "Tagline", kLayout.tagline.rect), "Build. Merge. Battle.", kLayout.tagline.size,
           kTitle);

  constexpr MainMenuLayout::Level level = kLayout.level;
  engine::ui::RectTransform& badge = AddElement(canvas, "Level Badge", level.badge);
  auto& badgeFace = badge.gameObject().AddComponent<engine::ui::Image>();
  badgeFace.SetColor(kTealDim);
  badgeFace.raycastTarget = false;
  panel.txt_level = &AddLabel(badge, "1", level.numberSize, kTitle, true);
  AddLabel(AddElement(canvas, "Level Caption", level.caption.rect), "LEVEL", level.caption.size, kTeal, true,
           engine::ui::HorizontalAlignment::Left);
  // Caption and points use equal rectangles and differ in alignment, which puts them at opposite
  // ends of one line. A much longer text in either would run into the other.
  panel.txt_xp = &AddLabel(AddElement(canvas, "Level Points", level.points.rect), "", level.points.size,
                           kMuted, false, engine::ui::HorizontalAlignment::Right);
  auto& bar = AddElement(canvas, "XP Bar", level.bar).gameObject().AddComponent<engine::ui::FillBar>();
  bar.backgroundColor = kBarTrack;
  bar.SetFillColor(kAmber);
  panel.progressFiller = &bar;

  engine::ui::Button& play = AddBlockButton(canvas, "Play Button", kLayout.play, "PLAY", kLayout.playStyle);
  panel.btnBattle = &play;
  auto& press = play.gameObject().AddComponent<engine::FeedbackPlayer>();
  // The punch adds 0.08 to x and y and nothing to z, so the button swells evenly. It is played by
  // the panel through feedback_matchStart; nothing here ties it to the button's click.
  press.AddStep<engine::ScalePunchStep>(engine::Ref<engine::GameObject>(&play.gameObject()),
                                        engine::Vec3{kLayout.playPunch, kLayout.playPunch, 0.0f},
                                        kLayout.playPunchSeconds);
  panel.feedback_matchStart = &press;

  // Hint and opponent switch are grouped under one object, and the search line and opponent name
  // under another, so the panel can swap the two states by turning whole groups on or off.
  engine::ui::RectTransform& idle = AddStretched(canvas, "Idle");
  AddLabel(AddElement(idle.gameObject(), "Hint", kLayout.hint.rect), "Tap PLAY to launch into battle",
           kLayout.hint.size, kMuted);
  panel.btnChallenge = &AddBlockButton(idle.gameObject(), "Challenge Button", kLayout.challenge,
                                       Mirrowen::MenuPanel_Battle::kChallengeOffText, kLayout.challengeStyle);
  panel.idleContent = &idle.gameObject();
  engine::ui::RectTransform& matching = AddStretched(canvas, "Matching");
  panel.matchingContent = &matching.gameObject();
  panel.txt_matching =
      &AddLabel(AddElement(matching.gameObject(), "Matching Line", kLayout.matching.rect),
                Mirrowen::MenuPanel_Battle::kSearchingText, kLayout.matching.size, kTeal, true);
  panel.txt_opponent = &AddLabel(AddElement(matching.gameObject(), "Opponent Name", kLayout.opponent.rect),
                                 "", kLayout.opponent.size, kTitle, true);
  return panel;
}

// A tab of the bottom bar: a face tinted by the bar's controller and its label.
engine::ui::Button& AddTab(engine::GameObject& bar, const std::string& name, const std::string& label,
                           float left, float width) {
  constexpr MainMenuLayout::BottomBar layout = kLayout.bottomBar;
  // The tab starts below the rule and one gap, at 4 + 12 = 16, and is 200 - 4 - 24 = 172 high,
  // which leaves the same gap of 12 at the foot.
  engine::ui::RectTransform& tab =
      AddElement(bar, name + " Tab",
                 {left, layout.rule + layout.gap, width, layout.height - layout.rule - 2 * layout.gap});
  tab.gameObject().AddComponent<engine::ui::Image>().SetColor(layout.inactive);
  auto& button = tab.gameObject().AddComponent<engine::ui::Button>();
  AddLabel(AddStretched(tab.gameObject(), "Label"), label, layout.labelSize, kTitle, true);
  AddClickSound(button);
  return button;
}

// The bottom bar, Deck | Battle | Talents, with the segment index of each tab that of its panel:
// Deck 0, Talents 1, Battle 2, so the battle panel (segment 2) is first shown and in the middle.
void BuildBottomBar(engine::GameObject& canvas, Mirrowen::UIMenuManager& menu) {
  constexpr MainMenuLayout::BottomBar layout = kLayout.bottomBar;
  engine::ui::RectTransform& bar =
      AddElement(canvas, "Bottom Bar",
                 {0.0f, engine::kCanvasHeight - layout.height, engine::kCanvasWidth, layout.height});
  bar.gameObject().AddComponent<engine::ui::Image>().SetColor(layout.face);
  auto& rule = AddElement(bar.gameObject(), "Rule", {0.0f, 0.0f, engine::kCanvasWidth, layout.rule})
                   .gameObject()
                   .AddComponent<engine::ui::Image>();
  rule.SetColor(kTealDim);
  rule.raycastTarget = false;

  // Three tabs and four gaps fill the width: (1080 - 48) / 3 = 344, with columns at 12, 368 and
  // 724. The column sets where a tab is drawn, not its segment index.
  const float width = (engine::kCanvasWidth - 4 * layout.gap) / 3.0f;
  const auto column = [&](int slot) { return layout.gap + static_cast<float>(slot) * (width + layout.gap); };
  engine::ui::Button& deck = AddTab(bar.gameObject(), "Deck", "DECK", column(0), width);
  engine::ui::Button& talents = AddTab(bar.gameObject(), "Talents", "TALENTS", column(2), width);
  engine::ui::Button& battle = AddTab(bar.gameObject(), "Battle", "BATTLE", column(1), width);

  auto& segments = bar.gameObject().AddComponent<engine::ui::SegmentSwitch>();
  // The bar's controller tints the tabs.
  segments.tintOptions = false;
  // The controller gets the tabs' rectangles and images as two lists filled in the same loop, so
  // an index means the same tab in both and in the switch.
  auto& hud = bar.gameObject().AddComponent<Mirrowen::BottomHUDController>();
  hud.colorActive = layout.active;
  hud.colorInActive = layout.inactive;
  hud.activeScale = {layout.raised, layout.raised, 1.0f};
  auto& reset = bar.gameObject().AddComponent<engine::UiTransition>();
  // Brings a tab back from the raised 1.08 to its plain size. It starts from hud.activeScale, so
  // that field has to be set before this step is made.
  reset.steps.push_back(
      engine::UiTransitionStep::Scale(hud.activeScale, {1.0f, 1.0f, 1.0f}, layout.resetSeconds));
  hud.sizeReset = &reset;
  // The order of this list gives the segment indices and must match menu.panels in
  // BuildMainMenuScene. Reordering it for looks would open the wrong pages; move the column
  // numbers above instead.
  for (engine::ui::Button* tab : {&deck, &talents, &battle}) {
    segments.AddOption(*tab);
    hud.buttons.emplace_back(tab->gameObject().GetComponent<engine::ui::RectTransform>());
    hud.buttonsImages.emplace_back(tab->gameObject().GetComponent<engine::ui::Image>());
  }
  // Selected before the listener is added and without notifying, so building the bar does not call
  // the manager or the controller.
  segments.SelectWithoutNotify(Mirrowen::kFirstMenuSegment);
  const engine::Ref<Mirrowen::UIMenuManager> menuRef(&menu);
  const engine::Ref<Mirrowen::BottomHUDController> hudRef(&hud);
  // The callback holds Refs and checks each one separately, so the loss of one receiver does not
  // stop the other from hearing the change. The page manager is told first, then the bar.
  segments.onSelectionChanged().Add([menuRef, hudRef](int index) {
    if (Mirrowen::UIMenuManager* manager = menuRef.get()) manager->OnSegmentChanged(index);
    if (Mirrowen::BottomHUDController* controller = hudRef.get()) controller->OnSegmentChanged(index);
  });
}

// Banners over the menu: the messages of the menu's pages ("Not enough currency !").
void BuildBanners(engine::Scene& scene) {
  engine::GameObject& banners = scene.CreateObject("Banners");
  banners.AddComponent<engine::ui::Canvas>().sortingOrder = kBannerOrder;
  auto& announcements = banners.AddComponent<AnnouncementManager>();
  // The messages reach these banners through the AnnouncementManager, which needs both the
  // template to copy and the parent to place the copies under.
  announcements.announcementTemplate = MakeAnnouncementTemplate();
  announcements.announcementParent = &AddElement(banners, "Place", kLayout.banners).gameObject();
}

}  // namespace

void BuildMainMenuScene(engine::Scene& scene) {
  engine::GameObject& canvas = scene.CreateObject("Menu Canvas");
  canvas.AddComponent<engine::ui::Canvas>();

  // The areas the menu's content takes up, handed to the backdrop. The level's area joins badge
  // and bar: from x = 180 to 350 + 550 = 900, so 720 wide. The matching area runs from 1470 to the
  // end of the opponent's name at 1620, which also takes in the hint. When a piece moves in the
  // layout these follow, but a new piece needs its own entry.
  const std::array clearings{
      CanvasRect{0.0f, 0.0f, engine::kCanvasWidth, kLayout.topBar.height},
      EmblemBounds(kLayout.title),
      WordmarkBounds(kLayout.title),
      kLayout.tagline.rect,
      CanvasRect{kLayout.level.badge.x, kLayout.level.badge.y,
                 kLayout.level.bar.x + kLayout.level.bar.width - kLayout.level.badge.x,
                 kLayout.level.badge.height},
      kLayout.play,
      CanvasRect{0.0f, kLayout.matching.rect.y, engine::kCanvasWidth,
                 kLayout.opponent.rect.y + kLayout.opponent.rect.height - kLayout.matching.rect.y},
      CanvasRect{0.0f, engine::kCanvasHeight - kLayout.bottomBar.height, engine::kCanvasWidth,
                 kLayout.bottomBar.height}};
  BuildBackdrop(canvas, clearings);

  const Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance();
  const Content::SceneContent* content = registry != nullptr ? registry->SceneContent() : nullptr;
  // Falls back to a default MenuContent when there is no registry or it holds no scene content, so
  // the menu can be built without the init scene having run.
  const Content::MenuContent menuContent = content != nullptr ? content->menu : Content::MenuContent{};

  engine::ui::RectTransform& pages = AddStretched(canvas, "Menu Pages");
  auto& menu = pages.gameObject().AddComponent<Mirrowen::UIMenuManager>();
  Drovane::MenuPanel_Deck& deck = BuildDeckPanel(pages.gameObject());
  Drovane::MenuPanel_Talent& talents = BuildTalentsPage(pages.gameObject());
  Mirrowen::MenuPanel_Battle& battle = BuildBattlePanel(pages.gameObject(), menuContent);
  // Indexed by segment: Deck 0, Talents 1, Battle 2, the order in which BuildBottomBar adds its
  // tabs.
  menu.panels = {&deck, &talents, &battle};

  BuildBottomBar(canvas, menu);
  AddDeckMarker(canvas, deck);
  // The name must stay equal to the one AddTab makes from "Talents" and " Tab", and the bottom bar
  // is built first so that the tab exists by now.
  AttachTalentsMarker(talents, canvas, "Talents Tab");
  BuildTopBar(canvas);
  // Both calls dereference battle.Container, which BuildBattlePanel sets, so they have to come
  // after it.
  BuildSettingsPage(canvas, *battle.Container);
  BuildReplaysPage(canvas, *battle.Container);
  BuildBanners(scene);
  BuildMenuMusic(scene);
}

}  // namespace Kelvora
