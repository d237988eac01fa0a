/*
 * Boots the game to the main menu and works the replays page through its buttons, against replay
 * files saved in the test's own data folder. The ReplaysMenu is made before anything is saved,
 * since its BootWorld holds that folder, and the page is read only after Boot. The launcher is
 * shared by the whole class: a LauncherSpy installs one for its lifetime, and a test without a spy
 * sees the page with none. The last test checks the layout by comparing canvas rectangles.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SharedTypes.h"
#include "game/replay/ReplayFolder.h"
#include "game/scenes/TutorialOverlay.h"
#include "game/shell/MenuPanel_Replays.h"
#include "tests/game/replay/ReplayFixture.h"
#include "tests/game/shell/BootWorld.h"

namespace {

namespace fs = std::filesystem;
using Kelvora::ESceneIndex;
using Kelvora::Shell::MenuPanel_Replays;
using kelvora_test::BootWorld;

// The launcher of a test: notes the files it is handed and answers as told.
struct LauncherSpy {
  LauncherSpy() {
    // The lambda keeps this spy's address, which is why copying is deleted and the destructor
    // takes the launcher away again. An empty refusal means the launch succeeded; other text is
    // handed back as the error.
    MenuPanel_Replays::SetLauncher([this](const fs::path& file, std::string& error) {
      files.push_back(file);
      error = refusal;
      return refusal.empty();
    });
  }
  ~LauncherSpy() { MenuPanel_Replays::SetLauncher(nullptr); }
  LauncherSpy(const LauncherSpy&) = delete;
  LauncherSpy& operator=(const LauncherSpy&) = delete;

  std::vector<fs::path> files;
  std::string refusal;
};

struct ReplaysMenu {
  BootWorld boot;

  // Ten frames let the tap take effect before the page is read.
  void Tap(const std::string& button) {
    boot.Tap(ESceneIndex::EMainMenu, button);
    boot.test.Step(10);
  }
  // Looked up afresh on each call, and valid only after Boot, since the result of Find is used
  // unchecked.
  MenuPanel_Replays& panel() {
    return *boot.Find(ESceneIndex::EMainMenu, "Replays")->GetComponent<MenuPanel_Replays>();
  }
  bool Shown(const std::string& object) {
    return boot.Find(ESceneIndex::EMainMenu, object)->activeInHierarchy();
  }
  // Rows count from 0 here but from 1 in object names: Row(4) is "Replay Row 5".
  std::string Row(int row) {
    const MenuPanel_Replays::Row& entry = panel().rows.at(static_cast<std::size_t>(row));
    return entry.txt_when->text + " | " + entry.txt_opponent->text + " | " + entry.txt_result->text;
  }
  std::string Message() { return panel().txt_message->text; }
};

// Saved one minute apart, match numbers counting up: the n-th is "2026-12-25T<10 + n/60>:<n%60>:00Z".
fs::path SaveNth(int n) {
  // For n = 51 this gives 10:51, match 52 and "Pilot 52", and, being odd, a "Defeat". The hour
  // stays valid while n is below 840.
  auto replay =
      kelvora_test::SampleReplay(fmt::format("2026-12-25T{:02}:{:02}:00Z", 10 + n / 60, n % 60), n + 1);
  replay.opponentName = fmt::format("Pilot {}", n + 1);
  replay.result = n % 2 == 0 ? "Victory" : "Defeat";
  return Kelvora::Replays::SaveReplay(replay);
}

TEST(ReplaysPage, TheListIsNewestFirstPagesThroughAllFiftyAndWatchHandsOverTheFile) {
  LauncherSpy launcher;
  ReplaysMenu menu;
  std::vector<fs::path> saved;
  // Two more than the folder keeps, so n = 0 and n = 1 drop out. saved[n] is the n-th replay's
  // full path, built on the boot's own folder to match what the launcher receives.
  for (int n = 0; n < 52; ++n) saved.push_back(menu.boot.data.path() / "replays" / SaveNth(n).filename());
  menu.boot.Boot();

  EXPECT_FALSE(menu.Shown("Replays Card"));
  menu.Tap("Replays Button");
  ASSERT_TRUE(menu.Shown("Replays Card"));
  ASSERT_EQ(menu.panel().replays().size(), 50u) << "the folder keeps the last 50";
  // The newest is n = 51, the last one saved.
  EXPECT_EQ(menu.Row(0), "2026-12-25 10:51 UTC | vs Pilot 52 (HARD -1) | Defeat 2-1");
  EXPECT_EQ(menu.Row(1), "2026-12-25 10:50 UTC | vs Pilot 51 (HARD -1) | Victory 2-1");
  EXPECT_TRUE(menu.Shown("Replays Pager"));
  EXPECT_EQ(menu.panel().txt_page->text, "1 / 10");
  EXPECT_FALSE(menu.Shown("No Replays"));
  EXPECT_FALSE(menu.boot.Find(ESceneIndex::EMainMenu, "Previous Replays Button")
                   ->GetComponent<engine::ui::Button>()
                   ->interactable());

  // The second row of the first page is the second newest, n = 50.
  menu.Tap("Watch Button 2");
  ASSERT_EQ(launcher.files.size(), 1u);
  EXPECT_EQ(launcher.files[0], saved[50]);

  // Nine taps lead from page 1 to page 10: 50 replays at 5 a page.
  for (int page = 2; page <= 10; ++page) menu.Tap("Next Replays Button");
  EXPECT_EQ(menu.panel().txt_page->text, "10 / 10");
  EXPECT_TRUE(menu.Shown("Replay Row 5"));
  // The 50th newest is n = 51 - 49 = 2, hence minute 02 and Pilot 3.
  EXPECT_EQ(menu.Row(4), "2026-12-25 10:02 UTC | vs Pilot 3 (HARD -1) | Victory 2-1") << "the oldest kept";
  menu.Tap("Next Replays Button");
  EXPECT_EQ(menu.panel().txt_page->text, "10 / 10") << "no page after the last";
  menu.Tap("Watch Button 5");
  ASSERT_EQ(launcher.files.size(), 2u);
  EXPECT_EQ(launcher.files[1], saved[2]);
  menu.Tap("Previous Replays Button");
  EXPECT_EQ(menu.panel().txt_page->text, "9 / 10");

  // A launch that fails says why on the page.
  launcher.refusal = "no display to open a window on";
  menu.Tap("Watch Button 1");
  EXPECT_EQ(menu.Message(), "no display to open a window on");

  // Read again each time it is shown: a new match is at the top, on the first page.
  menu.Tap("Replays Close Button");
  EXPECT_FALSE(menu.Shown("Replays Card"));
  // Saved while the card is closed, so only a fresh read of the folder can show it. The folder
  // still holds 50, which keeps the count at 10 pages.
  SaveNth(52);
  menu.Tap("Replays Button");
  EXPECT_EQ(menu.panel().txt_page->text, "1 / 10");
  EXPECT_EQ(menu.Row(0), "2026-12-25 10:52 UTC | vs Pilot 53 (HARD -1) | Victory 2-1");
  EXPECT_EQ(menu.Message(), "") << "the last failure is not shown again";
}

TEST(ReplaysPage, AnEmptyFolderSaysSoAndWithoutALauncherNothingOffersToWatch) {
  {
    // The block ends this world before the second one is made, so the two boots do not overlap.
    ReplaysMenu menu;
    menu.boot.Boot();
    menu.Tap("Replays Button");
    EXPECT_TRUE(menu.Shown("No Replays"));
    EXPECT_EQ(menu.panel().txt_empty->text, "No replays yet: every match you play is kept here.");
    EXPECT_FALSE(menu.Shown("Replay Row 1"));
    EXPECT_FALSE(menu.Shown("Replays Pager"));
  }
  ReplaysMenu menu;
  // Saved before Boot; with a single replay there is one row and no need for a pager.
  SaveNth(0);
  menu.boot.Boot();
  menu.Tap("Replays Button");
  EXPECT_TRUE(menu.Shown("Replay Row 1"));
  EXPECT_FALSE(menu.Shown("Replay Row 2"));
  // The row is still listed without a launcher. Only its watch button goes, and the message line
  // says why.
  EXPECT_FALSE(menu.Shown("Watch Button 1"));
  EXPECT_FALSE(menu.Shown("Replays Pager")) << "one page";
  EXPECT_EQ(menu.Message(), "Replays cannot be watched from here.");
}

// Shared edges count as inside, so a piece may fill its parent exactly.
bool Inside(const engine::CanvasRect& inner, const engine::CanvasRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// Strict comparisons, so rectangles that merely touch do not overlap: one from 0 to 10 and one
// from 10 to 20 are clear of each other.
bool Overlap(const engine::CanvasRect& a, const engine::CanvasRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(ReplaysPage, TheCardKeepsItsPiecesInsideAndTheButtonClearOfTheOthers) {
  ReplaysMenu menu;
  menu.boot.Boot();
  // The page is never opened in this test, so the card's rectangles are read while it is hidden.
  const auto rectOf = [&](const std::string& name) {
    return menu.boot.Find(ESceneIndex::EMainMenu, name)
        ->GetComponent<engine::ui::RectTransform>()
        ->canvasRect();
  };
  const engine::CanvasRect canvas{0.0f, 0.0f, engine::kCanvasWidth, engine::kCanvasHeight};
  const engine::CanvasRect button = rectOf("Replays Button");
  EXPECT_TRUE(Inside(button, canvas));
  for (const char* other : {"Settings Button", Kelvora::kHelpButton, "Play Button", "Level Badge"})
    EXPECT_FALSE(Overlap(button, rectOf(other))) << other;

  const engine::CanvasRect card = rectOf("Replays Card");
  EXPECT_TRUE(Inside(card, canvas));
  // A local struct with a static function, because the check has to call itself by name and a
  // plain lambda cannot.
  struct Walk {
    static void Check(const engine::GameObject& object, const engine::CanvasRect& within) {
      for (std::size_t i = 0; i < object.childCount(); ++i) {
        const engine::GameObject& child = object.GetChild(i);
        // An object without a RectTransform has no rectangle to compare, so it is skipped along
        // with everything below it.
        const auto* transform = child.GetComponent<engine::ui::RectTransform>();
        // The click sounds sit on plain objects of the buttons.
        if (transform == nullptr) continue;
        const engine::CanvasRect rect = transform->canvasRect();
        EXPECT_TRUE(Inside(rect, within)) << child.name();
        // Goes down with the child's own rectangle, so each piece must fit its direct parent and
        // not just the card.
        Check(child, rect);
      }
    }
  };
  Walk::Check(*menu.boot.Find(ESceneIndex::EMainMenu, "Replays Card"), card);
  // The rows of a page, the pager, the message line and CLOSE one under the other.
  std::vector<std::string> column;
  for (int row = 1; row <= 5; ++row) column.push_back("Replay Row " + std::to_string(row));
  for (const char* piece : {"Replays Pager", "Replays Message", "Replays Close Button"})
    column.push_back(piece);
  // Compares each piece with the one before it, seven pairs for the eight pieces, so the list has
  // to follow the order on the card.
  for (std::size_t i = 1; i < column.size(); ++i)
    EXPECT_FALSE(Overlap(rectOf(column[i - 1]), rectOf(column[i]))) << column[i - 1] << " / " << column[i];
}

}  // namespace
