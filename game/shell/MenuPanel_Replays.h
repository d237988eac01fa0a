#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/meta/screens/BaseMenuPanel.h"
#include "game/replay/ReplayFolder.h"

namespace Kelvora::Shell {

// The menu's list of the last matches kept as replays, newest first, a page of rows at a time:
// each row the date and time, the opponent with its tier and the result, and WATCH, which hands
// the replay's file to the launcher the application set. The list is read each time it is shown.
class MenuPanel_Replays : public Mirrowen::BaseMenuPanel {
 public:
  static constexpr const char* kEmptyText = "No replays yet: every match you play is kept here.";
  static constexpr const char* kNoLauncherText = "Replays cannot be watched from here.";

  // Starts watching the replay in `file`; false with the reason in `error` when it cannot.
  using Launcher = std::function<bool(const std::filesystem::path& file, std::string& error)>;
  // The application's way to watch a replay (a window of its own); without one, rows have no WATCH.
  static void SetLauncher(Launcher launcher);
  static const Launcher& GetLauncher();

  // One row of the list, authored.
  struct Row {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::ui::Text> txt_when;
    engine::Ref<engine::ui::Text> txt_opponent;
    engine::Ref<engine::ui::Text> txt_result;
    engine::Ref<engine::ui::Button> btnWatch;
  };

  // Authored.
  std::vector<Row> rows;
  engine::Ref<engine::ui::Text> txt_empty;
  // "2 / 10", with PREVIOUS and NEXT; shown while there is more than one page.
  engine::Ref<engine::GameObject> pager;
  engine::Ref<engine::ui::Text> txt_page;
  engine::Ref<engine::ui::Button> btnPrevious;
  engine::Ref<engine::ui::Button> btnNext;
  // What went wrong with the last WATCH, or that there is no launcher.
  engine::Ref<engine::ui::Text> txt_message;
  // Where the replays are read from; empty: Replays::ReplaysFolder().
  std::filesystem::path folder;

  void Init() override;
  // Reads the folder again and shows the first page.
  void Show() override;
  void NextPage();
  void PreviousPage();
  // Watches the replay of row `row` of the page on screen.
  void Watch(int row);

  const std::vector<Replays::ReplaySummary>& replays() const { return replays_; }
  int page() const { return page_; }
  int pageCount() const;

  // "2026-12-25 15:04 UTC".
  static std::string WhenText(const std::string& recordedAt);
  // "Victory 2-1".
  static std::string ResultText(const Replays::ReplaySummary& replay);

 private:
  void ShowPage();

  std::vector<Replays::ReplaySummary> replays_;
  int page_ = 0;
};

}  // namespace Kelvora::Shell
