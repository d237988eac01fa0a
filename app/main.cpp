/*
 * Parses the command line and carries it out as a balance run, as matches spread over worker
 * processes, or as a run of the engine in this process through Run. Steps common to all three come
 * first: the data folder and analytics target go into the environment, the random generator is
 * seeded, and the data folder is checked. The forced opponent and the deck are settled next,
 * before any scene is built. A replay is loaded ahead of all this, because it supplies the data
 * folder itself. Each kind of failure ends in its own exit status.
 */
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "app/BalanceRun.h"
#include "app/DeckOption.h"
#include "app/MatchWorkers.h"
#include "app/ReplayLaunch.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/ContentFiles.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonReader.h"
#include "game/build/ShapesDBSO.h"
#include "game/content/GameContent.h"
#include "game/core/OpponentChoice.h"
#include "game/replay/MatchReplayPlayer.h"
#include "game/replay/ReplayDataFolder.h"
#include "game/replay/ReplayFile.h"
#include "game/save/UserDataManager.h"
#include "game/scenes/InitScene.h"
#include "game/scenes/Scenes.h"
#include "game/shell/AnalyticsFileBackend.h"
#include "game/shell/MenuPanel_Replays.h"
#include "tools/ToolScenes.h"
#include "tools/autoplay/AutoplayPolicy.h"
#include "tools/autoplay/ScriptedPlayer.h"
#include "tools/sandbox/SandboxScene.h"

namespace {

// The exit statuses besides 0 and CLI11's own for a bad command line (100 and up); the README
// lists them all.
constexpr int kNoDisplayExitCode = 2;
// Also returned when a replay file cannot be loaded, as that throws the same ContentError.
constexpr int kBadContentExitCode = 3;
// Covers a data folder that cannot be used and a replay's own folder that could not be prepared.
constexpr int kDataFolderExitCode = 4;
constexpr int kSaveFailedExitCode = 5;
// Shared by scripts and replays that --frames cut short.
constexpr int kUnfinishedScriptExitCode = 6;
// In a balance run this also stands for a match whose output held no readable result.
constexpr int kWorkerFailedExitCode = 7;
constexpr int kBadDeckExitCode = 8;
constexpr int kNoRecordsExitCode = 9;
constexpr int kReplayDivergedExitCode = 10;

// Which scene Run loads first; Game goes through the init scene.
enum class StartScene { Game, Showcase, Sandbox };

// A whole decimal number from 0 to 2^64 - 1, digits only: no sign, no exponent, no blanks.
std::optional<std::uint64_t> ParseSeed(std::string_view text) {
  // from_chars reads no plus sign or blank, and no minus for an unsigned type. "12x" fails because
  // parsing stops before the end, and 18446744073709551616 because it is out of range.
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// A scripted run (--matches, --sandbox --script) prints only once its script has got to the end.
// One that ran out of frames before then fails, since its caller would otherwise take the missing
// report for an empty one; one stopped on request (Ctrl+C, a closed window) only says so.
int ReportUnfinishedScripts(engine::World& world, int frames) {
  // Tells the two endings apart: without a quit request, only the frame limit can have stopped an
  // unfinished script. When no script is unfinished the loop does not run and the status stays 0.
  const bool outOfFrames = !world.quitRequested();
  int status = 0;
  for (const std::string& progress : Kelvora::UnfinishedScripts(world)) {
    if (outOfFrames) {
      std::fprintf(stderr, "kelvora: --frames %d ended the run when %s; give it more frames\n", frames,
                   progress.c_str());
      status = kUnfinishedScriptExitCode;
    } else {
      std::fprintf(stderr, "kelvora: the run was stopped when %s\n", progress.c_str());
    }
  }
  return status;
}

// How a replay came out: 0 when it played as recorded (or was stopped on request in a window).
int ReportReplay(engine::World& world, int frames) {
  const auto* player = Kelvora::Replays::MatchReplayPlayer::Instance();
  if (player == nullptr) return 0;
  using State = Kelvora::Replays::MatchReplayPlayer::State;
  // Verified and Diverged are final verdicts. Waiting and Playing mean that the run ended before
  // there was one, and the code below finds out why.
  switch (player->state()) {
    case State::Verified:
      return 0;
    case State::Diverged:
      return kReplayDivergedExitCode;
    case State::Waiting:
    case State::Playing:
      break;
  }
  // A stop on request is no failure, so it gives 0 even though the recording was not checked to
  // its end.
  if (world.quitRequested()) {
    std::fprintf(stderr, "kelvora: the replay was stopped before its end\n");
    return 0;
  }
  std::fprintf(stderr, "kelvora: --frames %d ended the run before the replay's end; give it more frames\n",
               frames);
  return kUnfinishedScriptExitCode;
}

// Opens the application, registers the scenes, loads the starting one and runs it. The exit status
// is chosen in order: a window that cannot open, a nonzero status of the application's own run, a
// failed save, and last the report on the script or replay.
int Run(bool headless, StartScene start, bool script, int frames, int matches, int matchNumber,
        const Kelvora::AutoplayPolicy& policy, const std::vector<std::int32_t>& deck,
        const Kelvora::InitSceneOptions& initOptions) {
  engine::ApplicationOptions options;
  options.headless = headless;
  if (initOptions.replay) {
    // The touches were made on a screen of this size, and land the same only on one like it.
    if (initOptions.replay->screenWidth > 0 && initOptions.replay->screenHeight > 0) {
      options.windowWidth = initOptions.replay->screenWidth;
      options.windowHeight = initOptions.replay->screenHeight;
    }
    // A replay's window keeps its size throughout, even when the recording names no usable one and
    // the default applies.
    options.resizable = false;
  }
  engine::Application app(options);
  std::string error;
  // Comes before any scene work, so a machine without a display gets a hint about --headless and
  // its own status.
  if (!app.Open(error)) {
    std::fprintf(stderr,
                 "kelvora: cannot open a window (%s). Run with --headless to play without a window.\n",
                 error.c_str());
    return kNoDisplayExitCode;
  }

  // The watcher's clicks do not reach a replayed match; its keys pause it and set its speed.
  if (initOptions.replay) app.SetPlaybackControls(true);
  // The menu's replays are watched in a window of their own, which a window can open.
  if (!headless) Kelvora::Shell::MenuPanel_Replays::SetLauncher(Kelvora::LaunchReplayWindow);

  // The world belongs to `app`, so this reference holds only as long as `app` does.
  engine::World& world = app.world();
  Kelvora::RegisterScenes(world.scenes());
  Kelvora::RegisterToolScenes(world.scenes());
  if (script) {
    // Without a frame limit a headless run ends once the script has reported.
    Kelvora::SandboxOptions sandboxOptions;
    sandboxOptions.scripted = true;
    sandboxOptions.quitWhenScriptEnds = headless && frames < 0;
    world.scenes().RegisterScene(Kelvora::kSandboxSceneIndex, "SandboxScene",
                                 Kelvora::SandboxSceneBuilder(sandboxOptions));
  }
  // Zero means that --matches was not given, since the option accepts 1 to 1000. Both branches
  // register under the init scene's index, so the Game start below loads whichever was chosen.
  if (matches > 0) {
    world.scenes().RegisterScene(
        static_cast<int>(Kelvora::ESceneIndex::EInitScene), "InitScene",
        Kelvora::AutoplayedInitScene(matches, {}, matchNumber, policy, deck, initOptions));
  } else {
    // The builder keeps its own copy of the options, replay included, and does not depend on the
    // caller's object.
    world.scenes().RegisterScene(
        static_cast<int>(Kelvora::ESceneIndex::EInitScene), "InitScene",
        [initOptions](engine::Scene& scene) { Kelvora::BuildInitScene(scene, initOptions); });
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
  // A negative `frames` sets no limit. A nonzero status skips the reports below, script and save
  // alike.
  if (const int status = app.Run(frames); status != 0) return status;

  // Taken before the save check, so its messages are printed even when a failed save decides the
  // status: an unfinished script with a failed save prints both and returns 5, not 6.
  const int scriptStatus =
      initOptions.replay ? ReportReplay(world, frames) : ReportUnfinishedScripts(world, frames);
  // The game quits with a save, so this is the outcome of the run's last one.
  if (Kelvora::SaveSystem::UserDataManager::GetInstance().LastSaveFailed()) {
    std::fprintf(stderr,
                 "kelvora: the last save failed, so progress since the last good save is lost (the log "
                 "above says why)\n");
    return kSaveFailedExitCode;
  }
  return scriptStatus;
}

}  // namespace

// The early returns are ordered so that a bad command line, replay, data folder or deck ends the
// process before a worker or window is started.
int main(int argc, char** argv) {
  CLI::App cli{"Kelvora: a portrait battle game.", "kelvora"};
  bool headless = false;
  bool showcase = false;
  bool sandbox = false;
  bool script = false;
  // Negative means no limit, while 0 is a real value that a caller may ask for.
  int frames = -1;
  int matches = 0;
  // Zero means not given: plain matches then run in this process, and a balance run picks its own
  // number.
  int jobs = 0;
  int matchNumber = 1;
  bool record = false;
  // Kept as text so that ParseSeed decides what counts as a number, both in the validator and when
  // the value is used.
  std::string seedText;
  std::string dataDir;
  std::string analytics;
  std::string policyName = Kelvora::AutoplayPolicy::Steady().name;
  std::string opponent;
  int opponentModifier = 0;
  std::string deckText;
  bool simulate = false;
  int seeds = 20;
  bool noReplays = false;
  std::string replayFile;
  std::string replaysDir;
  // The returned pointers serve twice: later options name them in needs and excludes, and after
  // parsing count() tells whether an option was given. An option must therefore be added before
  // another can refer to it.
  CLI::Option* headlessOption = cli.add_flag(
      "--headless", headless, "Run without a window, as fast as the machine allows (Ctrl+C stops it)");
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
  CLI::Option* matchesOption =
      cli.add_option(
             "--matches", matches,
             "Play N whole matches with the built-in autoplayer (it drags shapes, presses READY and taps "
             "the unit cards in battles), print every round and every final score, then exit")
          ->type_name("N")
          ->check(CLI::Range(1, 1000))
          ->excludes(showcaseOption)
          ->excludes(sandboxOption);
  CLI::Option* jobsOption =
      cli.add_option("--jobs", jobs,
                     "Play the --matches in up to N processes at a time, each match on its own copy of the "
                     "starting data folder with a seed drawn from --seed for it, and print them in order")
          ->type_name("N")
          ->check(CLI::Range(1, 256));
  // Records are written to the data folder, and a --jobs worker's folder is deleted after the run,
  // so the two options exclude each other.
  CLI::Option* recordOption =
      cli.add_flag(
             "--record", record,
             "Record every finished match as a play record for the opponent to replay, in records/ of the "
             "data folder; each match then plays all its rounds")
          ->excludes(showcaseOption)
          ->excludes(sandboxOption)
          ->excludes(jobsOption);
  // Not for use with --jobs, which passes this option to each worker itself.
  cli.add_option("--match-number", matchNumber,
                 "Number the --matches printed from N on instead of 1 (how a --jobs run numbers the match "
                 "each of its processes plays)")
      ->type_name("N")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()))
      ->needs(matchesOption)
      ->excludes(jobsOption);
  cli.add_option(
         "--frames", frames,
         "Run N frames, then exit (otherwise until the window closes or Ctrl+C); too few for --matches "
         "or --script to finish is an error")
      ->type_name("N")
      ->check(CLI::Range(0, std::numeric_limits<int>::max()));
  CLI::Option* seedOption =
      cli.add_option(
             "--seed", seedText,
             "Seed all randomness with N (a whole number from 0 to 18446744073709551615), so a run can "
             "be repeated exactly")
          ->type_name("N")
          ->check(CLI::Validator(
              [](const std::string& text) -> std::string {
                // A CLI11 validator returns an empty string to accept a value and an error message
                // to refuse it.
                if (ParseSeed(text)) return {};
                return "\"" + text + "\" is not a whole number from 0 to 18446744073709551615";
              },
              ""));
  CLI::Option* dataDirOption =
      cli.add_option(
             "--data-dir", dataDir,
             "Keep the player's data in DIR (default: $KELVORA_DATA_DIR, else $XDG_DATA_HOME/kelvora, "
             "else ~/.local/share/kelvora)")
          ->type_name("DIR");
  cli.add_option("--analytics", analytics,
                 "Append the analytics reports (matches started and finished, upgrades) to FILE instead of "
                 "analytics.jsonl in the data folder, or send none with \"off\"; the log lines stay")
      ->type_name("FILE|off")
      ->check(CLI::Validator(
          [](const std::string& text) -> std::string { return text.empty() ? "no file is named" : ""; }, ""));
  // IsMember limits the name to the known policies, which the lookup after parsing relies on.
  CLI::Option* policyOption =
      cli.add_option("--policy", policyName,
                     "Let the --matches autoplayer play as a novice, steady (the default) or sharp player")
          ->type_name("NAME")
          ->check(CLI::IsMember(Kelvora::AutoplayPolicy::Names()))
          ->needs(matchesOption);
  CLI::Option* opponentOption =
      cli.add_option("--opponent", opponent,
                     "Play every match against the shipped recorded game of this name (its tier too)")
          ->type_name("NAME");
  bool challenge = false;
  CLI::Option* challengeOption = cli.add_flag("--challenge", challenge,
                                              "Play against your own recorded games (records/ in the data "
                                              "folder) instead of the shipped ones, "
                                              "as the battle page's opponent switch does")
                                     ->excludes(opponentOption);
  CLI::Option* modifierOption =
      cli.add_option("--opponent-modifier", opponentModifier,
                     "Give every opponent this level modifier instead of its tier's draw")
          ->type_name("N")
          ->check(CLI::Range(-100, 100));
  // Only the form of the list is checked here. Whether the ids exist and fill the deck needs the
  // content, which is loaded after parsing.
  CLI::Option* deckOption =
      cli.add_option("--deck", deckText,
                     "In a headless --matches run, give the player this deck (and unlock its modules): the "
                     "module ids, as many as the deck holds, separated by commas")
          ->type_name("ID,ID,...")
          ->check(CLI::Validator(
              [](const std::string& text) -> std::string {
                if (Kelvora::ParseDeckIds(text)) return {};
                return "\"" + text + "\" is not a list of module ids separated by commas";
              },
              ""))
          ->needs(matchesOption)
          ->needs(headlessOption);
  // The excluded options are ones the balance run settles for itself: it passes its own policy,
  // opponents, modifier and decks to the workers.
  CLI::Option* simulateOption =
      cli.add_flag(
             "--simulate", simulate,
             "Measure the balance: play the reference autoplayer against every shipped recorded game "
             "over many seeds, and each module in its deck, in worker processes (--jobs, default: one a "
             "core), and print the win rates by record, tier and module")
          ->excludes(matchesOption)
          ->excludes(showcaseOption)
          ->excludes(sandboxOption)
          ->excludes(policyOption)
          ->excludes(opponentOption)
          ->excludes(modifierOption)
          ->excludes(deckOption);
  cli.add_option("--seeds", seeds, "Play --simulate with N seeds a record (default 20)")
      ->type_name("N")
      ->check(CLI::Range(1, 10000))
      ->needs(simulateOption);
  cli.add_flag(
      "--no-replays", noReplays,
      "Keep no replay of the matches played (otherwise every match, ended or left, is kept in replays/ "
      "of the data folder, the last 50 of them)");
  CLI::Option* replaysDirOption =
      cli.add_option(
             "--replays-dir", replaysDir,
             "Keep the replays in DIR instead of replays/ of the data folder (how --jobs workers keep "
             "theirs in the starting data folder's)")
          ->type_name("DIR");
  // The excluded options would change what the recording already fixes, such as the opponent or
  // the data folder, or would start another kind of run.
  cli.add_option(
         "--replay", replayFile,
         "Play the match of this replay file again from its recorded input: headless it prints the "
         "match's lines and checks that it goes as recorded (\"replay diverged at step N\" and status 10 "
         "when it does not); in a window it plays for watching (Space pauses, 1, 2 and 4 set the speed)")
      ->type_name("FILE")
      ->excludes(matchesOption)
      ->excludes(simulateOption)
      ->excludes(showcaseOption)
      ->excludes(sandboxOption)
      ->excludes(jobsOption)
      ->excludes(opponentOption)
      ->excludes(modifierOption)
      ->excludes(deckOption)
      ->excludes(recordOption)
      ->excludes(challengeOption)
      ->excludes(replaysDirOption)
      ->excludes(dataDirOption);
  // On a bad command line, and after --help, this macro prints the message and returns from main.
  CLI11_PARSE(cli, argc, argv);
  // needs() would demand every option named, but --jobs is content with either --matches or
  // --simulate, so the rule is checked by hand. A balance run needs no --headless, because its
  // workers are started headless anyway.
  if (jobsOption->count() > 0 && !simulate) {
    if (matches == 0) return cli.exit(CLI::RequiresError("--jobs", "--matches or --simulate"));
    if (!headless) return cli.exit(CLI::RequiresError("--jobs", "--headless"));
  }

  // A replay plays in a data folder of its own, made from the replay.
  std::optional<Kelvora::Replays::MatchReplay> replay;
  // Kept in main until Run has returned, because the data folder of the whole run is the one it
  // holds.
  std::optional<Kelvora::Replays::ReplayDataFolder> replayData;
  if (!replayFile.empty()) {
    try {
      replay = Kelvora::Replays::LoadReplay(replayFile);
    } catch (const engine::ContentError& error) {
      std::fprintf(stderr, "kelvora: %s\n", error.what());
      return kBadContentExitCode;
    }
    // A replay of a different origin is only warned about and still played.
    if (const std::string mismatch = Kelvora::Replays::ReplayOriginMismatch(*replay); !mismatch.empty())
      std::fprintf(stderr, "kelvora: %s\n", mismatch.c_str());
    std::string error;
    std::optional<Kelvora::Replays::ReplayDataFolder> prepared =
        Kelvora::Replays::ReplayDataFolder::Prepare(*replay, error);
    if (prepared) replayData.emplace(std::move(*prepared));
    if (!replayData) {
      std::fprintf(stderr, "kelvora: %s\n", error.c_str());
      return kDataFolderExitCode;
    }
    // The command line cannot have set a data folder here, as --replay excludes --data-dir.
    // Analytics are switched off even if --analytics named a file, so a match played again is not
    // reported again.
    dataDir = replayData->folder().string();
    analytics = Kelvora::Shell::AnalyticsFileBackend::kOff;
  }

  // Everything that looks for the data folder asks the environment, so the option goes there
  // before anything reads it.
  if (!dataDir.empty()) ::setenv("KELVORA_DATA_DIR", dataDir.c_str(), 1);
  // The same for the analytics file, made absolute so that it names one file for every process.
  if (!analytics.empty()) {
    // Used as given for "off", and also when no absolute path can be worked out.
    std::string target = analytics;
    std::error_code error;
    if (analytics != Kelvora::Shell::AnalyticsFileBackend::kOff) {
      const std::filesystem::path absolute = std::filesystem::absolute(analytics, error);
      if (!error) target = absolute.string();
    }
    ::setenv(Kelvora::Shell::AnalyticsFileBackend::kEnvironmentVariable, target.c_str(), 1);
  }

  // The validator has already accepted the text, so the result is used without a check. The seed
  // is logged in either case, which lets a clock-seeded run be repeated with --seed.
  if (seedOption->count() > 0) {
    engine::Random::Seed(*ParseSeed(seedText));
  } else {
    engine::Random::SeedFromClock();
  }
  engine::Log::Info("Random seed {}", engine::Random::CurrentSeed());

  // Checked once here, so that a folder nothing could be saved in stops the start with its name
  // rather than losing every save of the run.
  const std::filesystem::path data = engine::PersistentDataPath();
  // Must follow the setenv above, since the path is looked up through the environment. Workers are
  // checked in the same way, each for its own folder.
  if (const std::optional<std::string> problem = engine::DataFolderProblem(data)) {
    std::fprintf(stderr,
                 "kelvora: the player's data cannot be kept in %s: %s. Choose another folder with "
                 "--data-dir DIR.\n",
                 data.c_str(), problem->c_str());
    return kDataFolderExitCode;
  }
  // Leftovers of writes that a crash interrupted; the files they were replacing are intact.
  engine::RemoveStaleTemporaryFiles(data);

  // The forced opponent is the process's, for the matchmaking and the playback to read.
  if (opponentOption->count() > 0) Kelvora::OpponentChoice::Current().RecordName = opponent;
  // Asks whether the option was given, not what its value is, because 0 is a modifier one can
  // choose.
  if (modifierOption->count() > 0) Kelvora::OpponentChoice::Current().LevelModifier = opponentModifier;
  Kelvora::OpponentChoice::Current().OwnRecords = challenge;
  if (replay) {
    // Repeats the choice of opponents the recorded match was played with. --replay excludes
    // --challenge and --opponent, so nothing the user chose is overwritten.
    Kelvora::OpponentChoice::Current().OwnRecords = replay->opponentFromOwnRecords;
    if (replay->opponentNamed) Kelvora::OpponentChoice::Current().RecordName = replay->opponentRecord;
  }

  std::vector<std::int32_t> deck;
  if (deckOption->count() > 0) {
    // Parses again what the validator accepted. Checking the ids here, ahead of the workers, gives
    // one message for the whole run instead of one from each match.
    deck = *Kelvora::ParseDeckIds(deckText);
    try {
      const Kelvora::Content::GameContent content = Kelvora::Content::LoadGameContent(engine::ContentRoot());
      const Kelvora::Drovane::ShapesDBSO* shapes = content.catalogues.ShapesDB.get();
      const std::optional<std::string> problem =
          shapes != nullptr ? Kelvora::DeckProblem(deck, shapes->GetDeckCatalogue())
                            : std::optional<std::string>("the content has no shape catalogue");
      if (problem) {
        std::fprintf(stderr, "kelvora: --deck %s: %s\n", deckText.c_str(), problem->c_str());
        return kBadDeckExitCode;
      }
    } catch (const engine::ContentError& error) {
      std::fprintf(stderr, "kelvora: %s\n", error.what());
      return kBadContentExitCode;
    }
  }

  if (simulate) {
    Kelvora::BalanceRunOptions options;
    // On Linux this link leads to the running binary, so the workers run the same build wherever
    // it was started from.
    options.executable = "/proc/self/exe";
    options.seeds = seeds;
    // hardware_concurrency may return 0 when the number is unknown, and at least one worker is
    // needed to make progress.
    options.jobs = jobs > 0 ? jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // A balance run repeats by default: the same seeds every time unless --seed says otherwise.
    options.seed = seedOption->count() > 0 ? *ParseSeed(seedText) : 1;
    try {
      const Kelvora::Content::GameContent content = Kelvora::Content::LoadGameContent(engine::ContentRoot());
      const Kelvora::BalanceRunResult result = Kelvora::RunBalance(options, content.catalogues);
      // Has to be tested first: a run without records leaves allPlayed true and would otherwise
      // pass for a success.
      if (result.noRecords) return kNoRecordsExitCode;
      return result.allPlayed ? 0 : kWorkerFailedExitCode;
    } catch (const engine::ContentError& error) {
      std::fprintf(stderr, "kelvora: %s\n", error.what());
      return kBadContentExitCode;
    }
  }

  // The name is the default or one that IsMember let through, so the result is used without a
  // check.
  const Kelvora::AutoplayPolicy policy = *Kelvora::AutoplayPolicy::Named(policyName);
  if (jobs > 0) {
    Kelvora::MatchWorkersOptions options;
    options.executable = "/proc/self/exe";
    options.matches = matches;
    options.jobs = jobs;
    // The seed chosen above, from --seed or the clock, is the base from which each match gets its
    // own. Match 3 of a logged seed therefore plays the same seed again when the run is repeated.
    options.seed = engine::Random::CurrentSeed();
    options.frames = frames;
    options.startingData = data;
    // A worker's own data folder is thrown away with what it wrote there, and the starting one
    // stays as it was: reports go only to a file named for them.
    const char* reports = std::getenv(Kelvora::Shell::AnalyticsFileBackend::kEnvironmentVariable);
    // Holds what --analytics put into the environment above, or a value inherited from the caller;
    // an empty one counts as unset.
    options.analytics =
        reports != nullptr && *reports != '\0' ? reports : Kelvora::Shell::AnalyticsFileBackend::kOff;
    // Workers parse their own command line, so each choice that shapes a match has to be passed on
    // here. The number, seed, frame limit and data folder are added for each worker when it is
    // started.
    options.arguments = {"--policy", policyName};
    if (deckOption->count() > 0) options.arguments.insert(options.arguments.end(), {"--deck", deckText});
    if (opponentOption->count() > 0)
      options.arguments.insert(options.arguments.end(), {"--opponent", opponent});
    if (modifierOption->count() > 0)
      options.arguments.insert(options.arguments.end(),
                               {"--opponent-modifier", std::to_string(opponentModifier)});
    if (challenge) options.arguments.push_back("--challenge");
    if (noReplays) {
      options.arguments.push_back("--no-replays");
    } else {
      // A worker's data folder goes with it; its replays stay.
      std::error_code error;
      // A given folder is made absolute, so that every worker is handed the same full path.
      const std::filesystem::path folder =
          replaysDir.empty() ? data / "replays" : std::filesystem::absolute(replaysDir, error);
      options.arguments.insert(options.arguments.end(), {"--replays-dir", folder.string()});
    }
    return Kelvora::PlayMatchesInWorkers(options) ? 0 : kWorkerFailedExitCode;
  }

  // A bad authored file stops start-up with the file and the field named, not with a crash.
  try {
    // The parser refuses both flags together, so the order of this test decides nothing.
    const StartScene start = sandbox    ? StartScene::Sandbox
                             : showcase ? StartScene::Showcase
                                        : StartScene::Game;
    Kelvora::InitSceneOptions initOptions;
    initOptions.recordMatches = record;
    initOptions.writeReplays = !noReplays;
    initOptions.replaysFolder = replaysDir;
    // The replay is moved away here, so every other use of it has to come before this line.
    initOptions.replay = std::move(replay);
    // A replay in a window is for watching, and a headless one is for checking.
    initOptions.watchReplay = !headless;
    return Run(headless, start, script, frames, matches, matchNumber, policy, deck, initOptions);
  } catch (const engine::ContentError& error) {
    std::fprintf(stderr, "kelvora: %s\n", error.what());
    return kBadContentExitCode;
  }
}
