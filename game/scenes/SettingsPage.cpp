/*
 * Builds the settings card with its gear and help buttons, and wires them to one SettingsPanel on
 * a holder stretched over the canvas. The gear and the card's rows call the panel's methods
 * through handlers made by one small helper, while the help button is handed to an FTUETrigger on
 * the button page. Rows are stacked from the top in the order they are added, and the panel keeps
 * the labels of the four toggles.
 */
#include "game/scenes/SettingsPage.h"

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/SettingsLayout.h"
#include "game/scenes/TutorialOverlay.h"
#include "game/shell/FTUETrigger.h"
#include "game/shell/SettingsPanel.h"
#include "game/ui/UiKit.h"

namespace Kelvora {
namespace {

constexpr SettingsLayout kLayout;

// The piece takes no raycasts, so a finger on the drawing still reaches the button beneath it.
void AddPiece(engine::GameObject& parent, const char* name, engine::CanvasRect rect, const char* sprite,
              engine::Color color) {
  auto& image = Ui::AddElement(parent, name, rect).gameObject().AddComponent<engine::ui::Image>();
  image.sprite = sprite;
  image.SetColor(color);
  image.raycastTarget = false;
}

// Centres every piece on the button. With a 120 wide button the middle is 60, so the bar across
// starts at 15, 49 and is 90 by 22; the teeth stick out 13 past the 64 wide wheel on each side.
// The order matters: the hole is no cut-out but a circle in the track colour, added last to lie
// over the wheel and bars.
void DrawGear(engine::GameObject& button) {
  const float middle = kLayout.gear.width / 2.0f;
  const float reach = kLayout.toothLength / 2.0f;
  const float half = kLayout.tooth / 2.0f;
  AddPiece(button, "Teeth Across", {middle - reach, middle - half, kLayout.toothLength, kLayout.tooth},
           "square", Ui::kTitle);
  AddPiece(button, "Teeth Down", {middle - half, middle - reach, kLayout.tooth, kLayout.toothLength},
           "square", Ui::kTitle);
  AddPiece(button, "Wheel",
           {middle - kLayout.wheel / 2.0f, middle - kLayout.wheel / 2.0f, kLayout.wheel, kLayout.wheel},
           "circle", Ui::kTitle);
  AddPiece(button, "Hole",
           {middle - kLayout.hole / 2.0f, middle - kLayout.hole / 2.0f, kLayout.hole, kLayout.hole}, "circle",
           Ui::kBarTrack);
}

engine::ui::Text* LabelOf(engine::ui::Button& button) {
  return button.gameObject().GetComponentInChildren<engine::ui::Text>(true);
}

}  // namespace

void BuildSettingsPage(engine::GameObject& canvas, engine::GameObject& buttonPage) {
  engine::ui::RectTransform& holder = Ui::AddStretched(canvas, "Settings");
  auto& panel = holder.gameObject().AddComponent<Shell::SettingsPanel>();
  const engine::Ref<Shell::SettingsPanel> self(panel);
  // Turns a SettingsPanel method into a click handler. The handler keeps the Ref and the method
  // pointer by value, as it outlives this function, and does nothing when the Ref gives null.
  const auto with = [self](void (Shell::SettingsPanel::*action)()) {
    return [self, action] {
      if (Shell::SettingsPanel* shown = self.get()) (shown->*action)();
    };
  };

  engine::ui::Button& gear =
      Ui::AddBlockButton(buttonPage, "Settings Button", kLayout.gear, "", kLayout.roundStyle);
  DrawGear(gear.gameObject());
  gear.onClick().Add(with(&Shell::SettingsPanel::Open));

  engine::ui::Button& help =
      Ui::AddBlockButton(buttonPage, kHelpButton, kLayout.help, "?", kLayout.roundStyle);
  buttonPage.AddComponent<Shell::FTUETrigger>().btnTrigger = &help;

  // The backdrop takes the fingers meant for the menu under it.
  engine::ui::RectTransform& container = Ui::AddStretched(holder.gameObject(), "Settings Card Backdrop");
  container.gameObject().AddComponent<engine::ui::Image>().SetColor(kLayout.backdrop);
  panel.Container = &container.gameObject();
  engine::ui::RectTransform& card = Ui::AddElement(container.gameObject(), "Settings Card", kLayout.card);
  card.gameObject().AddComponent<engine::ui::Image>().SetColor(kLayout.cardFace);
  Ui::AddLabel(Ui::AddElement(card.gameObject(), "Title", kLayout.title), "SETTINGS", kLayout.titleSize,
               Ui::kAmber, true);

  engine::CanvasRect row = kLayout.firstRow;
  // Each call places a button at the current row and then moves the row down, so the order of the
  // calls is the order on the card. The six rows start at y 200, 380, 560, 740, 920 and 1100; the
  // last ends at 1250 on a card 1280 high, which leaves no room for a seventh.
  const auto addRow = [&](const char* name, const char* label, const Ui::BlockButtonStyle& style,
                          void (Shell::SettingsPanel::*action)()) -> engine::ui::Button& {
    engine::ui::Button& button = Ui::AddBlockButton(card.gameObject(), name, row, label, style);
    button.onClick().Add(with(action));
    row.y += kLayout.rowStep;
    return button;
  };
  // The toggles hand their labels to the panel, which can then reword them; the two rows after
  // them keep the wording given here.
  panel.musicLabel =
      LabelOf(addRow("Music Button", "MUSIC", kLayout.rowStyle, &Shell::SettingsPanel::ToggleMusic));
  panel.effectsLabel =
      LabelOf(addRow("Effects Button", "EFFECTS", kLayout.rowStyle, &Shell::SettingsPanel::ToggleEffects));
  panel.hapticsLabel = LabelOf(
      addRow("Vibration Button", "VIBRATION", kLayout.rowStyle, &Shell::SettingsPanel::ToggleHaptics));
  panel.recordLabel = LabelOf(addRow("Record Matches Button", "RECORD MY MATCHES", kLayout.rowStyle,
                                     &Shell::SettingsPanel::ToggleRecording));
  addRow("Replay Tutorial Button", "REPLAY TUTORIAL", kLayout.rowStyle,
         &Shell::SettingsPanel::ReplayTutorial);
  addRow("Settings Close Button", "CLOSE", kLayout.closeStyle, &Shell::SettingsPanel::Close);
}

}  // namespace Kelvora
