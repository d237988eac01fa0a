#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/replay/MatchReplay.h"

namespace engine {
class Scene;
}

namespace Kelvora {

// How a run treats its matches.
struct InitSceneOptions {
  // Record mode once the boot has run: every match plays to the round limit and is written as a
  // play record.
  bool recordMatches = false;
  // Every match, ended or left, is kept as a replay in replays/ of the data folder.
  bool writeReplays = true;
  // Where they go; empty: replays/ of the data folder.
  std::filesystem::path replaysFolder;
  // Where the match lines go (stdout when empty), and the number the first match is told under.
  std::function<void(const std::string&)> matchLines;
  int firstMatchNumber = 1;
  // Plays this match again instead of waiting for the player: no replay is written, and the run
  // quits once it is over unless `watchReplay` (a window, where it stays up to be looked at).
  std::optional<Replays::MatchReplay> replay;
  bool watchReplay = false;
};

// The first scene, loaded for the whole run: the boot and scene-change driver, the loading
// screen, the configuration registry, the analytics reports (to the file
// Shell::AnalyticsFileBackend::ConfiguredFile names, or only to the log), the screen timer, and
// the match's event log with the lines that tell each match and its replay (written, or played).
// Every file of the content folder is read and checked first (Content::LoadGameContent) and kept
// by the registry; a bad one throws engine::ContentError naming the file and the field before
// any object is made.
void BuildInitScene(engine::Scene& scene, const InitSceneOptions& options = {});

}  // namespace Kelvora
