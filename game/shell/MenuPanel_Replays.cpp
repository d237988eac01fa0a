/*
 * Lists recorded matches a page at a time and hands the chosen one's file to a launcher shared by
 * every panel. Show reads the folder into one vector and draws from page 0; NextPage and
 * PreviousPage only move the page index and redraw, so paging does not read the folder again.
 * Watch turns a row back into a position in that vector, so it must compute the index just as
 * ShowPage does.
 */
#include "game/shell/MenuPanel_Replays.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Kelvora::Shell {
namespace {

// A function-local static is built on first use, so the launcher can be set before any panel
// exists.
MenuPanel_Replays::Launcher& LauncherSlot() {
  static MenuPanel_Replays::Launcher launcher;
  return launcher;
}

void SetText(const engine::Ref<engine::ui::Text>& label, std::string text) {
  if (engine::ui::Text* shown = label.get()) shown->text = std::move(text);
}

}  // namespace

void MenuPanel_Replays::SetLauncher(Launcher launcher) {
  LauncherSlot() = std::move(launcher);
}

const MenuPanel_Replays::Launcher& MenuPanel_Replays::GetLauncher() {
  return LauncherSlot();
}

// Characters 0 to 9 are the date and 11 to 15 the hour and minute. A text under 16 characters is
// returned whole, since substr throws when its start lies past the end.
std::string MenuPanel_Replays::WhenText(const std::string& recordedAt) {
  // "2026-12-25T15:04:34Z", as the file has it.
  if (recordedAt.size() < 16) return recordedAt;
  return recordedAt.substr(0, 10) + " " + recordedAt.substr(11, 5) + " UTC";
}

std::string MenuPanel_Replays::ResultText(const Replays::ReplaySummary& replay) {
  return fmt::format("{} {}-{}", replay.result, replay.playerScore, replay.enemyScore);
}

int MenuPanel_Replays::pageCount() const {
  // An empty row list counts as one row, which avoids a division by zero.
  const auto perPage = static_cast<int>(std::max<std::size_t>(rows.size(), 1));
  // Rounds up: 17 replays at 8 rows give (17 + 7) / 8 = 3 pages, and an empty list still gives 1.
  return std::max(1, (static_cast<int>(replays_.size()) + perPage - 1) / perPage);
}

void MenuPanel_Replays::Init() {
  replays_.clear();
  page_ = 0;
}

void MenuPanel_Replays::Show() {
  replays_ = Replays::ListReplays(folder.empty() ? Replays::ReplaysFolder() : folder);
  page_ = 0;
  SetText(txt_message, GetLauncher() ? "" : kNoLauncherText);
  ShowPage();
  BaseMenuPanel::Show();
}

void MenuPanel_Replays::NextPage() {
  if (page_ + 1 >= pageCount()) return;
  ++page_;
  ShowPage();
}

void MenuPanel_Replays::PreviousPage() {
  if (page_ == 0) return;
  --page_;
  ShowPage();
}

void MenuPanel_Replays::Watch(int row) {
  // With 8 rows, row 3 of page 1 is replay 11. A negative row makes this value meaningless, so the
  // next line rejects it before the index is used.
  const std::size_t index = static_cast<std::size_t>(page_) * rows.size() + static_cast<std::size_t>(row);
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size() || index >= replays_.size()) return;
  const Launcher& launcher = GetLauncher();
  if (!launcher) {
    SetText(txt_message, kNoLauncherText);
    return;
  }
  const std::filesystem::path& file = replays_[index].file;
  std::string error;
  if (launcher(file, error)) {
    SetText(txt_message, "");
    return;
  }
  engine::Log::Error("Could not watch the replay {}: {}", file.string(), error);
  SetText(txt_message, error.empty() ? std::string("The replay could not be started.") : error);
}

void MenuPanel_Replays::ShowPage() {
  const bool canWatch = static_cast<bool>(GetLauncher());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const std::size_t index = static_cast<std::size_t>(page_) * rows.size() + i;
    // With 17 replays at 8 rows, page 2 fills only its first row (index 16) and hides the other
    // seven.
    const bool filled = index < replays_.size();
    engine::SetActive(row.root, filled);
    if (!filled) continue;
    const Replays::ReplaySummary& replay = replays_[index];
    SetText(row.txt_when, WhenText(replay.recordedAt));
    SetText(row.txt_opponent,
            fmt::format("vs {} ({})", replay.opponentName.empty() ? "Opponent" : replay.opponentName,
                        replay.tierLabel));
    SetText(row.txt_result, ResultText(replay));
    if (engine::ui::Button* watch = row.btnWatch.get()) watch->gameObject().SetActive(canWatch);
  }
  if (engine::ui::Text* empty = txt_empty.get()) {
    empty->text = kEmptyText;
    empty->gameObject().SetActive(replays_.empty());
  }
  engine::SetActive(pager, pageCount() > 1);
  SetText(txt_page, fmt::format("{} / {}", page_ + 1, pageCount()));
  if (engine::ui::Button* previous = btnPrevious.get()) previous->SetInteractable(page_ > 0);
  if (engine::ui::Button* next = btnNext.get()) next->SetInteractable(page_ + 1 < pageCount());
}

}  // namespace Kelvora::Shell
