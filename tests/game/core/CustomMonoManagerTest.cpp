/*
 * Tests how the manager passes the frame's update calls on to registered objects. A step of the
 * test world runs a fixed, an update and a late pass, and the helper types write what they receive
 * into lists, so that the order can be compared exactly. The helpers reach the manager through its
 * shared instance, so the fixture creates it before they are used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/CustomMonoManager.h"
#include "tests/support/TestWorld.h"

namespace {

using Kelvora::BaseCustomMono;
using Kelvora::CustomMonoManager;
using Kelvora::ICustomMono;

struct Ticked : ICustomMono {
  Ticked(std::vector<std::string>* j, std::string n) : journal(j), name(std::move(n)) {}
  std::vector<std::string>* journal;
  std::string name;
  Ticked* registerDuringUpdate = nullptr;
  void CustomOnEnable() override {}
  void CustomOnDisable() override {}
  void CustomUpdate() override {
    journal->push_back(name + ".Update");
    if (registerDuringUpdate != nullptr) {
      // The exchange clears the pointer before registering, so the other object is added once and
      // not again on later updates.
      CustomMonoManager::Instance()->Register(std::exchange(registerDuringUpdate, nullptr));
    }
  }
  void CustomFixedUpdate() override { journal->push_back(name + ".Fixed"); }
  void CustomLateUpdate() override { journal->push_back(name + ".Late"); }
};

struct Mono : BaseCustomMono {
  std::vector<std::string> calls;
  void CustomOnEnable() override { calls.push_back("enable:" + std::to_string(Registered())); }
  void CustomOnDisable() override { calls.push_back("disable:" + std::to_string(Registered())); }
  void CustomUpdate() override { calls.push_back("update"); }
  static std::size_t Registered() { return CustomMonoManager::Instance()->RegisteredCount(); }
};

struct CustomMonoManagerTest : ::testing::Test {
  std::vector<std::string> journal;
  kelvora_test::TestWorld test{0.02f};  // one fixed step per frame
  CustomMonoManager& manager = test.CreateObject("manager").AddComponent<CustomMonoManager>();
};

TEST_F(CustomMonoManagerTest, NoRegistrationNoTicksAndSecondManagerRemovesItself) {
  test.Step();
  EXPECT_EQ(manager.RegisteredCount(), 0u);
  engine::GameObject& other = test.CreateObject("other");
  other.AddComponent<CustomMonoManager>();
  test.Step();
  EXPECT_EQ(other.componentCount(), 0u) << "the duplicate component goes, its object stays";
  EXPECT_EQ(CustomMonoManager::Instance(), &manager);
}

TEST_F(CustomMonoManagerTest, PassesTickInListOrderAndTwiceForADoubleRegistration) {
  Ticked a{&journal, "a"};
  Ticked b{&journal, "b"};
  manager.Register(&a);
  manager.Register(&b);
  manager.Register(&a);
  test.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Fixed", "b.Fixed", "a.Fixed", "a.Update", "b.Update",
                                               "a.Update", "a.Late", "b.Late", "a.Late"}));
  journal.clear();
  // The list is a, b, a. Unregistering takes out the first a and leaves b, a; dropping the last
  // would give a, b, and dropping both would leave b alone.
  manager.Unregister(&a);
  test.Step();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"b.Fixed", "a.Fixed", "b.Update", "a.Update", "b.Late", "a.Late"}));
}

TEST_F(CustomMonoManagerTest, ObjectRegisteredDuringAPassIsTickedInThatPass) {
  Ticked late{&journal, "late"};
  Ticked a{&journal, "a"};
  a.registerDuringUpdate = &late;
  manager.Register(&a);
  test.Step();
  // There is no Fixed call for late because it joined in the update pass, after the fixed pass had
  // run. It is added behind a and reached in the same pass, so a pass must cope with the list
  // growing under it.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Fixed", "a.Update", "late.Update", "a.Late", "late.Late"}));
}

TEST_F(CustomMonoManagerTest, BaseCustomMonoRegistersBeforeEnableAndUnregistersBeforeDisable) {
  Mono& mono = test.CreateObject("mono").AddComponent<Mono>();
  test.Step();
  mono.SetEnabled(false);
  test.Step();
  // The number is the count of registered objects at the moment of the callback: 1 shows that
  // registration came before enabling, 0 that removal came before disabling. The single update
  // shows that the step after disabling brought no tick.
  EXPECT_EQ(mono.calls, (std::vector<std::string>{"enable:1", "update", "disable:0"}));
}

}  // namespace
