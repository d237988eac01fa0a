/*
 * Steps a test's world by whole fixed frames, and makes and deletes a temporary folder for a
 * test's files.
 */
#include "tests/support/TestWorld.h"

#include <cmath>
#include <random>
#include <stdexcept>

namespace kelvora_test {

TestWorld::TestWorld(float frameStep) : frameStep_(frameStep), scene_(&world_.scenes().CreateScene("Test")) {}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) world_.Step(frameStep_);
}

int TestWorld::StepUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int frame = 1; frame <= maxFrames; ++frame) {
    world_.Step(frameStep_);
    if (condition()) return frame;
  }
  return -1;
}

void TestWorld::StepSeconds(float seconds) {
  // The division can land just above a whole number: 60.00001 frames must not round up to 61,
  // while 60.5 still does.
  Step(static_cast<int>(std::ceil(seconds / frameStep_ - 1e-4f)));
}

TempDir::TempDir() {
  std::random_device device;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() / ("kelvora-test-" + std::to_string(device()));
    // False means a folder of that name already exists, so another random name is tried; other
    // failures throw.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("could not create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace kelvora_test
