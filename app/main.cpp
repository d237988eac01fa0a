#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonReader.h"
#include "game/scenes/SandboxScene.h"
#include "game/scenes/Scenes.h"

namespace {

constexpr int kNoDisplayExitCode = 2;
constexpr int kBadContentExitCode = 3;

enum class StartScene { Game, Showcase, Sandbox };

int Run(bool headless, StartScene start, bool script, int frames, int matches) {
  engine::ApplicationOptions options;
  options.headless = headless;
  engine::Application app(options);
  std::string error;
  if (!app.Open(error)) {
    std::fprintf(stderr,
                 "kelvora: cannot open a window (%s). Run with --headless to play without a window.\n",
                 error.c_str());
    return kNoDisplayExitCode;
  }

  engine::World& world = app.world();
  Kelvora::RegisterScenes(world.scenes());
  if (script) {
    // Without a frame limit a headless run ends once the script has reported.
    Kelvora::SandboxOptions options;
    options.scripted = true;
    options.quitWhenScriptEnds = headless && frames < 0;
    world.scenes().RegisterScene(Kelvora::kSandboxSceneIndex, "SandboxScene",
                                 Kelvora::SandboxSceneBuilder(options));
  }
  if (matches > 0) {
    world.scenes().RegisterScene(static_cast<int>(Kelvora::ESceneIndex::EInitScene), "InitScene",
                                 Kelvora::AutoplayedInitScene(matches));
  }
  switch (start) {
    case StartScene::Showcase:
      world.scenes().LoadScene(Kelvora::kShowcaseSceneIndex);
      break;
    case StartScene::Sandbox:
      world.scenes().LoadScene(Kelvora::kSandboxSceneIndex);
      break;
    case StartScene::Game:
      world.scenes().LoadScene(static_cast<int>(Kelvora::ESceneIndex::EInitScene));
      break;
  }
  return app.Run(frames);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Kelvora: a portrait battle game.", "kelvora"};
  bool headless = false;
  bool showcase = false;
  bool sandbox = false;
  bool script = false;
  int frames = -1;
  int matches = 0;
  std::uint64_t seed = 0;
  std::string dataDir;
  cli.add_flag("--headless", headless,
               "Run without a window, as fast as the machine allows (Ctrl+C stops it)");
  CLI::Option* showcaseOption =
      cli.add_flag("--showcase", showcase, "Show the engine showcase instead of the game");
  CLI::Option* sandboxOption =
      cli.add_flag("--sandbox", sandbox,
                   "Open the build sandbox: the ship, the hand and the coins, without a match")
          ->excludes(showcaseOption);
  cli.add_flag("--script", script,
               "In the sandbox, play a fixed sequence of touches (place, merge, unlock, sell) and print the "
               "coins and the shapes on the grid")
      ->needs(sandboxOption);
  cli.add_option("--matches", matches,
                 "Play N whole matches with the built-in autoplayer (it drags shapes, presses READY and ends "
                 "battles with the developer keys), print every round and every final score, then exit")
      ->type_name("N")
      ->check(CLI::Range(1, 1000))
      ->excludes(showcaseOption)
      ->excludes(sandboxOption);
  cli.add_option("--frames", frames, "Run N frames, then exit (otherwise until the window closes or Ctrl+C)")
      ->type_name("N")
      ->check(CLI::Range(0, std::numeric_limits<int>::max()));
  CLI::Option* seedOption =
      cli.add_option("--seed", seed, "Seed all randomness with N, so a run can be repeated exactly")
          ->type_name("N");
  cli.add_option("--data-dir", dataDir,
                 "Keep the player's data in DIR (default: $KELVORA_DATA_DIR, else $XDG_DATA_HOME/kelvora, "
                 "else ~/.local/share/kelvora)")
      ->type_name("DIR");
  CLI11_PARSE(cli, argc, argv);

  // Everything that looks for the data folder asks the environment, so the option goes there
  // before anything reads it.
  if (!dataDir.empty()) ::setenv("KELVORA_DATA_DIR", dataDir.c_str(), 1);

  if (seedOption->count() > 0) {
    engine::Random::Seed(seed);
  } else {
    engine::Random::SeedFromClock();
  }
  engine::Log::Info("Random seed {}", engine::Random::CurrentSeed());

  // Leftovers of writes that a crash interrupted; the files they were replacing are intact.
  if (const auto data = engine::PersistentDataPath(); std::filesystem::is_directory(data)) {
    engine::RemoveStaleTemporaryFiles(data);
  }

  // A bad authored file stops start-up with the file and the field named, not with a crash.
  try {
    const StartScene start = sandbox    ? StartScene::Sandbox
                             : showcase ? StartScene::Showcase
                                        : StartScene::Game;
    return Run(headless, start, script, frames, matches);
  } catch (const engine::ContentError& error) {
    std::fprintf(stderr, "kelvora: %s\n", error.what());
    return kBadContentExitCode;
  }
}
