/*
 * Builds the sandbox scene in one pass: it reads the content, sets up the registry, talents, deck
 * and coins, then makes the camera, ship, hand, recycle area and canvas, and wires the buttons to
 * the hand. The order matters, because later parts are handed references to earlier ones and some
 * content is moved out on the way. The finished pieces are gathered in a SandboxDirector on a root
 * object, where FindSandboxDirector and the script pick them up. Nothing is dealt while building;
 * the director's Start does that once the scene runs.
 */
#include "tools/sandbox/SandboxScene.h"

#include <any>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasMapping.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/ContentFiles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/build/CellsUnlocker.h"
#include "game/build/ShapeManager.h"
#include "game/build/ShapesDBSO.h"
#include "game/build/grid/GridGenerator.h"
#include "game/content/ConfigLoader.h"
#include "game/content/GameContent.h"
#include "game/core/EventController.h"
#include "game/core/SOReferenceProvider.h"
#include "game/meta/CurrencyManager.h"
#include "game/meta/CurrencyViewer.h"
#include "game/meta/ModuleDeck.h"
#include "game/meta/TalentsDB.h"
#include "game/save/GameDataManager.h"
#include "game/scenes/BuildPhaseParts.h"
#include "game/scenes/ShipBuilder.h"
#include "game/ship/SpaceShip.h"
#include "game/ship/modules/BaseModule.h"
#include "game/ui/UiKit.h"
#include "tools/sandbox/SandboxScript.h"

namespace Kelvora {
namespace {

using engine::CanvasRect;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace Ui;
using namespace BuildPhaseParts;

// Extra coins on top of the starting amount, so that panels and rerolls can be tried.
constexpr std::int64_t kSandboxPurse = 40;

// The camera shows 9.6 world units across the 1080 canvas units: the 8-cell grid and a margin.
constexpr float kHalfWidth = 4.8f;
// Half the view's height: the half width scaled by the canvas's height over its width, so that
// world and canvas keep one aspect ratio. One world unit then spans 1080 / 9.6 = 112.5 canvas
// units, which is what to reckon with when a canvas element has to line up with something in the
// world.
constexpr float kOrthographicSize = kHalfWidth * engine::kCanvasHeight / engine::kCanvasWidth;

// World places, the camera on the origin.
constexpr Vec3 kShipCentre{0.0f, 1.6f, 0.0f};
// Three trays across the screen, wide enough for the hand's shapes at their spawn scale.
constexpr BuildPhaseParts::HandLayout kHand{{0.0f, -3.25f, 0.0f}, 3.15f, {3.0f, 2.4f}};
constexpr BuildPhaseParts::RecyclerLayout kRecycler{{0.0f, -5.55f, 0.0f}};

// Canvas places.
constexpr float kTopBarHeight = 150.0f;
constexpr float kInset = 48.0f;
// Right edge at 1080 - 48 = 1032, so the chip starts at x 752. The bar leaves 146 units above its
// 4-unit rule, and (146 - 92) / 2 = 27 centres the chip in them.
constexpr CanvasRect kCoinChip{engine::kCanvasWidth - kInset - 280.0f, 27.0f, 280.0f, 92.0f};
// Margins of 60 on both sides: 1080 - 120 = 960 wide, ending at x 1020. It starts 26 units under
// the top bar.
constexpr CanvasRect kInfoPanel{60.0f, 176.0f, engine::kCanvasWidth - 120.0f, 214.0f};
constexpr CanvasRect kSaleLabel{836.0f, 1516.0f, 220.0f, 135.0f};
// The two buttons run from 60 to 520 and from 560 to 1020, which keeps the info panel's outer
// margins with a gap of 40 between them.
constexpr CanvasRect kRerollButton{60.0f, 1700.0f, 460.0f, 160.0f};
constexpr CanvasRect kNewHandButton{560.0f, 1700.0f, 460.0f, 160.0f};

void BuildTopBar(GameObject& canvas, const std::string& coinIcon) {
  engine::ui::RectTransform& bar =
      AddElement(canvas, "Top Bar", {0.0f, 0.0f, engine::kCanvasWidth, kTopBarHeight});
  AddPanel(bar, kPanel.WithAlpha(0.94f));
  AddPanel(AddElement(bar.gameObject(), "Rule", {0.0f, kTopBarHeight - 4.0f, engine::kCanvasWidth, 4.0f}),
           kTealDim);
  AddLabel(AddElement(bar.gameObject(), "Title", {kInset, 0.0f, 560.0f, kTopBarHeight - 4.0f}),
           "BUILD SANDBOX", 44.0f, kTeal, true, engine::ui::HorizontalAlignment::Left);

  engine::ui::RectTransform& chip = AddElement(bar.gameObject(), "Coins", kCoinChip);
  AddPanel(chip, kBarTrack);
  // 92 - 28 = 64, which leaves 14 above and below the icon. The amount then starts at 64 + 32 = 96
  // and is 280 - 64 - 56 = 160 wide, so it ends 24 short of the chip's right edge.
  const float iconSide = kCoinChip.height - 28.0f;
  // The coin keeps its own gold.
  auto& icon = AddPanel(AddElement(chip.gameObject(), "Icon", {16.0f, 14.0f, iconSide, iconSide}),
                        Color{1.0f, 1.0f, 1.0f, 1.0f});
  icon.sprite = coinIcon;
  engine::ui::RectTransform& amount =
      AddElement(chip.gameObject(), "Amount",
                 {iconSide + 32.0f, 0.0f, kCoinChip.width - iconSide - 56.0f, kCoinChip.height});
  auto& viewer = amount.gameObject().AddComponent<Pelliq::CurrencyViewer>();
  viewer.currencyType = CurrencyType::CURRENCY_COIN;
  viewer.currencyText = &AddLabel(amount, "0", 52.0f, kTitle, true, engine::ui::HorizontalAlignment::Right);
}

// The hint under the bar; the held module's panel covers it.
void BuildHint(GameObject& canvas) {
  engine::ui::RectTransform& hint = AddElement(canvas, "Hint", kInfoPanel);
  AddLabel(AddElement(hint.gameObject(), "Line 1", {0.0f, 50.0f, kInfoPanel.width, 50.0f}),
           "Drag a shape onto your ship.", 38.0f, kMuted);
  AddLabel(AddElement(hint.gameObject(), "Line 2", {0.0f, 112.0f, kInfoPanel.width, 50.0f}),
           "Drop an equal one on it to merge.", 38.0f, kMuted);
}

}  // namespace

void SandboxDirector::Start() {
  // The payload's type is GameplayPhases, and a listener's any_cast has to name exactly that type
  // to get it out.
  EventController::TriggerEvent(EventID::EVENT_GAMEPLAY_PHASE_CHANGED, std::any(GameplayPhases::Build));
  // The hand reads the registry, which is up once the scene is.
  if (ShapeManager* shapes = hand.get()) {
    // Init comes before the first deal. The NEW HAND button later repeats only SpawnNewShapes.
    shapes->Init();
    shapes->SpawnNewShapes();
  }
}

// Reads the live state on each call and changes nothing. Without a currency manager the coins read
// 0, and without a ship the report ends after the coins line.
std::string SandboxDirector::Report() const {
  const auto* currencies = Pelliq::CurrencyManager::Instance();
  std::string report = fmt::format(
      "coins {}\n", currencies != nullptr ? currencies->GetCurrencyCount(CurrencyType::CURRENCY_COIN) : 0);
  const Drovane::Gameplay::SpaceShip* player = ship.get();
  if (player == nullptr) return report;
  // A shape covers several cells and would turn up once for each. A shape on three cells is
  // printed at the first one met and skipped at the other two, so the lines follow the order in
  // which shapes first appear in the grid.
  std::set<const ::Shape*> listed;
  for (const Drovane::Gameplay::Cell* cell : engine::Live(player->GridCells())) {
    const ::Shape* shape = cell->OccupiedShape();
    if (shape == nullptr || !listed.insert(shape).second) continue;
    const auto* module = shape->Module();
    // Row and column come from the shape's own coordinates, not from the cell the loop is at. A
    // shape without a module still gets its line, with an empty name.
    report += fmt::format("shape id={} name=\"{}\" level={} row={} column={}\n", shape->ShapeID(),
                          module != nullptr ? module->DisplayName : std::string(), shape->Level(),
                          shape->Coords().first, shape->Coords().second);
  }
  return report;
}

void BuildSandboxScene(engine::Scene& scene, const SandboxOptions& options) {
  // A world without a renderer is accepted; it just gets no clear colour.
  if (auto* renderer = scene.world().GetSubsystem<engine::Renderer>()) renderer->SetClearColor(kSpace);

  // All of the content is read and checked first, as at boot: a bad file stops here, before
  // anything is made. The settings define the layer table the looks below refer to.
  Content::GameContent content = Content::LoadGameContent(engine::ContentRoot());
  Content::ConfigureWorldPhysics(content.settings, scene.world());

  // Taken out now, because the settings are moved into the registry below and must not be read
  // after that.
  const int handSize = content.settings.ShapesCount;
  // This copy shares ownership of the scene content, so the reference to its ships on the next
  // line stays valid while the scene is built.
  const std::shared_ptr<const Content::SceneContent> scenes = content.scenes;
  const Content::ShipContent& ships = scenes->ships;
  auto& registry = scene.CreateObject("SOReferenceProvider").AddComponent<Helper::SOReferenceProvider>();
  registry.Configure(std::move(content.settings));
  registry.SetCatalogues(std::move(content.catalogues));
  registry.SetSceneContent(scenes);
  // No boot runs before the sandbox, so the talents start here as the registry's loading step
  // would start them: a new player's levels and values, and the deck seeded as its deck step would
  // (not saved: the sandbox keeps no progress).
  if (Drovane::TalentsDB* talents = registry.TalentsDB()) talents->Init();
  if (const Drovane::ShapesDBSO* shapes = registry.ShapesDB())
    Drovane::ModuleDeck::Seed(Pelliq::GameDataManager::GetInstance().PlayerData(),
                              shapes->GetDeckCatalogue());

  auto& currencies = Content::AddCurrencyManager(scene.CreateObject("CurrencyManager"), content.currencies);
  // The purse is granted after the manager has started, so that it comes on top of the starting
  // amount.
  currencies.StartProcess(nullptr);
  currencies.GrantCoins(kSandboxPurse);

  GameObject& camera = scene.CreateObject("Main Camera");
  camera.AddComponent<engine::Camera>().orthographicSize = kOrthographicSize;
  // The stars get the same half extents as the camera's view, so a change to the view size carries
  // over to them.
  BuildStars(scene, {kHalfWidth, kOrthographicSize});

  GameObject& shipObject = scene.CreateObject("Player Ship");
  shipObject.transform().SetLocalPosition(kShipCentre);
  const Drovane::BuiltShip ship =
      Drovane::BuildShip(shipObject, ships.player, FactionType::Player, Drovane::PlayerShipLook());

  ShapeManager& hand = BuildHand(scene, *ship.ship, handSize, kHand);
  GameObject& recycler = BuildRecycler(scene, kRecycler);

  GameObject& canvas = scene.CreateObject("Sandbox Canvas");
  canvas.AddComponent<engine::ui::Canvas>().sortingOrder = 10;
  BuildTopBar(canvas, currencies.GetIconForCurrency(CurrencyType::CURRENCY_COIN));
  BuildHint(canvas);
  // Uses the same rectangle as the hint, which stays in place underneath.
  BuildModuleInfo(canvas, hand, {.rect = kInfoPanel});
  // The hand is given this label to write to; it starts empty.
  hand.recycleCostText = &AddLabel(AddElement(canvas, "Sale", kSaleLabel), "", 48.0f, kAmber, true);
  // White leaves an inline sprite in its own colours while the text around it is amber.
  hand.recycleCostText->inlineSpriteColor = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};

  engine::ui::Button& reroll = AddBlockButton(canvas, "Reroll Button", kRerollButton, "Reroll",
                                              {kAmber, kAmberShade, kInk, 56.0f, 14.0f});
  // The button's caption doubles as the hand's reroll price label, so "Reroll" is only its first
  // text.
  hand.rerollCostText = &ButtonLabel(reroll);
  // The capture refers to the ShapeManager itself, not to the local name, so the callback outlives
  // this function but needs the hand to exist whenever the button is clicked.
  reroll.onClick().Add([&hand] { hand.RerollShapes(); });
  engine::ui::Button& newHand = AddBlockButton(canvas, "New Hand Button", kNewHandButton, "NEW HAND",
                                               {kTeal, kTitleShadow, kInk, 56.0f, 14.0f});
  newHand.onClick().Add([&hand] { hand.SpawnNewShapes(); });

  GameObject& root = scene.CreateObject("Sandbox");
  auto& director = root.AddComponent<SandboxDirector>();
  director.hand = &hand;
  director.ship = ship.ship;
  director.recycler = &recycler;
  for (CellsUnlocker* unlocker : ship.unlockers) director.unlockers.emplace_back(unlocker);
  director.rerollButton = &reroll;
  director.newHandButton = &newHand;
  // Centres in canvas units, (60 + 230, 1700 + 80) = (290, 1780) here and (790, 1780) for the new
  // hand. The script taps the latter, so both are derived from the button rectangles and follow
  // them when they move.
  director.rerollButtonCentre = Centre(kRerollButton);
  director.newHandButtonCentre = Centre(kNewHandButton);

  if (options.scripted) {
    auto& script = root.AddComponent<SandboxScript>();
    // Set before the script's Start can run; its Update does nothing while the director is empty.
    script.director = &director;
    script.quitWhenDone = options.quitWhenScriptEnds;
  }
}

engine::SceneBuilder SandboxSceneBuilder(SandboxOptions options) {
  // The options are captured by value, since the builder is called after this function has
  // returned.
  return [options](engine::Scene& scene) { BuildSandboxScene(scene, options); };
}

// Looks only at the root objects themselves, not at their children, so the director has to stay on
// a root.
SandboxDirector* FindSandboxDirector(engine::Scene& scene) {
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    if (auto* director = scene.GetRoot(i).GetComponent<SandboxDirector>()) return director;
  }
  return nullptr;
}

}  // namespace Kelvora
