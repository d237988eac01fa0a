/*
 * Runs the subscription check script as a child process and judges it by exit status and output.
 * One test runs it over the repository itself, which must pass. The other writes one small source
 * file at a time into a fresh temporary tree and expects either status 0, or status 1 with the
 * file, line and reason in the output.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// Four steps up from root/tests/game/core/SubscriptionCheckTest.cpp: core, game, tests, root.
// Moving the file to another depth breaks the path.
const fs::path kRepository = fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();

struct CheckRun {
  int status = -1;
  std::string output;
};

// scripts/check-subscriptions.sh over the tree at `root`.
CheckRun Check(const fs::path& root) {
  // Built up piece by piece: GCC 12 warns falsely on a literal plus a temporary string here.
  std::string command = "'";
  command += (kRepository / "scripts" / "check-subscriptions.sh").string();
  command += "' '";
  command += root.string();
  // popen reads only stdout, so stderr is joined to it and messages sent to either end up in
  // output.
  command += "' 2>&1";
  CheckRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 512> buffer{};
  // fgets returns at most 511 characters, so a long line arrives in pieces that are appended in
  // turn. Reading to the end before pclose keeps the script from writing into a closed pipe.
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
    run.output += buffer.data();
  const int status = pclose(pipe);
  // WEXITSTATUS is valid only after a normal exit; a script ended by a signal gives -1, as does a
  // failed popen.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(SubscriptionCheck, EveryListenerOfTheSourcesIsHeldByAScopedHandle) {
  const CheckRun run = Check(kRepository);
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST(SubscriptionCheck, NamesEachListenerThatIsNotHeldByAScopedHandle) {
  struct Case {
    const char* file;
    const char* source;
    const char* reported;  // empty: passes
  };
  const Case cases[] = {
      {"game/match/Listener.cpp", "void A() {\n  EventController::StartListening(kEvent, handler, 0);\n}\n",
       "game/match/Listener.cpp:2: StartListening by hand"},
      {"game/core/EventSubscription.cpp", "EventController::StopListening(eventType_, handler);\n", ""},
      {"engine/ui/Widget.h", "struct Option {\n  ListenerId listener;\n};\n",
       "engine/ui/Widget.h:2: a ListenerId kept by hand"},
      {"game/build/Hand.cpp",
       "void Hand::OnEnable() {\n  touch.fingerDown().Add(\n      [this](const Finger&) {});\n}\n",
       "game/build/Hand.cpp:2: Add keeps the handler"},
      {"game/ui/Text.cpp", "feedback->onComplete().AddPersistentListener([this] { Return(); });\n",
       "game/ui/Text.cpp:1: AddPersistentListener keeps the handler"},
      {"game/build/Hand.cpp",
       "// once StopListening and a kept ListenerId\n"
       "fingerDown_ = touch.fingerDown().Connect([this](const Finger&) {});\n"
       "labels.Add(label);\n",
       ""},
      {"game/scenes/MenuScene.cpp", "play.onClick().Add([menu] { menu->Open(); });\n", ""},
      {"tools/demo/DemoScene.cpp", "slider.onValueChanged().Add([label](float) {});\n", ""},
      {"game/scenes/MenuScene.cpp", "void Panel::Awake() {\n  close.onClick().Add([this] { Hide(); });\n}\n",
       "game/scenes/MenuScene.cpp:2: Add with a handler that holds this"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    kelvora_test::TempDir root;
    const fs::path file = root.path() / c.file;
    fs::create_directories(file.parent_path());
    kelvora_test::WriteBytes(file, c.source);

    const CheckRun run = Check(root.path());
    const std::string reported = c.reported;
    EXPECT_EQ(run.status, reported.empty() ? 0 : 1) << run.output;
    if (!reported.empty()) {
      EXPECT_NE(run.output.find(reported), std::string::npos) << run.output;
    }
  }
}

}  // namespace
