/*
 * Drives the scene manager through loading, unloading and moving objects between scenes, one frame
 * at a time. The fixture registers three scenes whose builders write to a shared journal and
 * create one object that also writes there when it wakes and when it is destroyed. The order of
 * the entries therefore shows when a scene was built, woken and torn down. Asynchronous requests
 * make their progress in Step, so the tests step the world before they look at the outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::AsyncOperation;
using engine::LoadSceneMode;

// The journal pointer is set only after AddComponent returns, so Awake may use it only because
// objects wake after their scene's builder has finished.
struct Awakened : engine::Component {
  std::vector<std::string>* journal = nullptr;
  void Awake() override { journal->push_back(gameObject().name() + ".Awake"); }
  void OnDestroy() override { journal->push_back(gameObject().name() + ".OnDestroy"); }
};

struct SceneManagerTest : ::testing::Test {
  // Declared before the world so that it is destroyed after it: objects still alive at teardown
  // write their OnDestroy entry here.
  std::vector<std::string> journal;
  engine::World world;
  engine::SceneManager& scenes = world.scenes();

  void SetUp() override {
    for (int index : {1, 2, 3}) {
      scenes.RegisterScene(index, "Scene" + std::to_string(index), [this, index](engine::Scene& scene) {
        journal.push_back("build " + std::to_string(index));
        scene.CreateObject("obj" + std::to_string(index)).AddComponent<Awakened>().journal = &journal;
      });
    }
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  }
};

// Additive mode keeps scene 1 loaded beside the new one. While activation is held back, scene 2 is
// neither counted nor built, so the journal holds only the entries of scene 1.
TEST_F(SceneManagerTest, HeldBackLoadStopsAtNinetyPercentUntilAllowed) {
  scenes.LoadScene(1);
  auto load = scenes.LoadSceneAsync(2, LoadSceneMode::Additive);
  load->allowSceneActivation = false;
  int completions = 0;
  load->OnCompleted([&] { ++completions; });

  std::vector<float> progress;
  for (int frame = 0; frame < 5; ++frame) {
    Step();
    progress.push_back(load->progress());
  }
  ASSERT_EQ(progress.size(), 5u);
  EXPECT_LT(progress[0], progress[1]) << "progress rises over frames";
  EXPECT_FLOAT_EQ(progress[4], 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(scenes.sceneCount(), 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"build 1", "obj1.Awake"}));

  // One frame is enough to go from 0.9 to done, and that frame builds the scene, wakes its object
  // and calls the listener once.
  load->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(completions, 1);
  ASSERT_EQ(scenes.sceneCount(), 2);
  EXPECT_EQ(scenes.GetSceneAt(1).buildIndex(), 2);
  EXPECT_EQ(journal.back(), "obj2.Awake");

  int late = 0;
  load->OnCompleted([&] { ++late; });
  EXPECT_EQ(late, 1) << "a listener added after completion runs at once";
}

TEST_F(SceneManagerTest, UnloadByPositionNotifiesCompletion) {
  scenes.LoadScene(1);
  scenes.LoadScene(3);
  // The argument is a position in the list of loaded scenes, not a build index: position 1 holds
  // scene 3, so scene 1 stays.
  auto unload = scenes.UnloadSceneAsync(1);
  ASSERT_NE(unload, nullptr);
  bool done = false;
  unload->OnCompleted([&] { done = true; });
  EXPECT_FALSE(done);
  Step();
  EXPECT_TRUE(done);
  EXPECT_TRUE(unload->isDone());
  ASSERT_EQ(scenes.sceneCount(), 1);
  EXPECT_EQ(scenes.GetSceneAt(0).buildIndex(), 1);
  EXPECT_EQ(journal.back(), "obj3.OnDestroy");
}

TEST_F(SceneManagerTest, BadRequestsAreRefusedWithALogLine) {
  engine::LogCapture log;
  // Nothing is loaded, so position 4 does not exist; index 9 below was never registered. Both
  // calls return null, and together they leave two log entries.
  EXPECT_EQ(scenes.UnloadSceneAsync(4), nullptr);
  EXPECT_EQ(scenes.LoadSceneAsync(9, LoadSceneMode::Additive), nullptr);
  EXPECT_EQ(log.Entries().size(), 2u);
}

TEST_F(SceneManagerTest, SingleModeReplacesEveryLoadedScene) {
  scenes.LoadScene(1);
  scenes.LoadScene(2);
  // Both loaded scenes go, not just the latest, which leaves scene 3 at position 0.
  auto load = scenes.LoadSceneAsync(3, LoadSceneMode::Single);
  Step(5);
  ASSERT_TRUE(load->isDone());
  ASSERT_EQ(scenes.sceneCount(), 1);
  EXPECT_EQ(scenes.GetSceneAt(0).buildIndex(), 3);
}

TEST_F(SceneManagerTest, DontDestroyOnLoadSurvivesUnload) {
  engine::Scene& scene = scenes.LoadScene(2);
  engine::GameObject& keeper = scene.CreateObject("keeper");
  engine::Ref<engine::GameObject> ref(keeper);
  scenes.DontDestroyOnLoad(keeper);
  // Position 0 holds scene 2, the only loaded scene. The count then drops to 0 although the keeper
  // lives on, because the persistent scene is not counted.
  scenes.UnloadSceneAsync(0);
  Step();
  EXPECT_EQ(scenes.sceneCount(), 0);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(ref->activeInHierarchy());
}

// A root that moves itself to the persistent scene when it wakes (as singletons do) must not
// keep the roots after it from waking.
TEST_F(SceneManagerTest, RootMovedAwayWhileWakingLeavesTheOthersAwake) {
  struct Keeper : engine::Component {
    void Awake() override { world().scenes().DontDestroyOnLoad(gameObject()); }
  };
  scenes.RegisterScene(4, "Scene4", [this](engine::Scene& scene) {
    // The keeper must come first. When it leaves slot 0, "first" moves into that slot, and a walk
    // that simply went on to slot 1 would wake "second" and miss "first".
    scene.CreateObject("keeper").AddComponent<Keeper>();
    for (const char* name : {"first", "second"})
      scene.CreateObject(name).AddComponent<Awakened>().journal = &journal;
  });
  engine::Scene& scene = scenes.LoadScene(4);
  EXPECT_EQ(journal, (std::vector<std::string>{"first.Awake", "second.Awake"}));
  ASSERT_EQ(scene.rootCount(), 2u);
  EXPECT_TRUE(scene.GetRoot(0).activeInHierarchy());
  EXPECT_EQ(scenes.persistentScene().rootCount(), 1u);
}

}  // namespace
