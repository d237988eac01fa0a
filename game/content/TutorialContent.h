#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Kelvora::Content {

// The tutorial overlay shows a title and each line on its own: longer ones would run past its
// sides on a phone.
inline constexpr std::size_t kMaxTutorialTitleLength = 22;
inline constexpr std::size_t kMaxTutorialLineLength = 34;
inline constexpr std::size_t kMinTutorialLines = 2;
inline constexpr std::size_t kMaxTutorialLines = 4;

// One tutorial screen: a title and a few short lines.
struct TutorialScreen {
  std::string Title;
  std::vector<std::string> Lines;
};

// The tutorial screens (content/tutorial.json), one for each FTUEScreens value from
// MODULE_PLACEMENT to TALENT_UPGRADE, at that value's index.
struct TutorialContent {
  std::vector<TutorialScreen> Screens;
};

// The names of the screens in the order the file lists them.
const std::vector<std::string>& TutorialScreenNames();

// Reads content/tutorial.json: {"Screens": [{"Screen", "Title", "Lines"}, ...]}, every screen once
// and in order. Faults (a missing, mistyped, unknown or misplaced field; an empty or too long
// title or line; fewer than two or more than four lines) throw engine::ContentError naming the
// file and the JSON path.
TutorialContent LoadTutorialContent(const std::filesystem::path& file);

}  // namespace Kelvora::Content
