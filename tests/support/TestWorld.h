#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/World.h"

namespace kelvora_test {

// A world with one empty active scene, stepped with a fixed frame time.
class TestWorld {
 public:
  explicit TestWorld(float frameStep = 1.0f / 60.0f);

  engine::World& world() { return world_; }
  engine::Scene& scene() { return *scene_; }
  engine::Time& time() { return world_.time(); }
  float frameStep() const { return frameStep_; }

  engine::GameObject& CreateObject(std::string name = "Object") {
    return scene_->CreateObject(std::move(name));
  }

  void Step(int frames = 1);
  // Steps until `condition` holds (checked after each frame) or `maxFrames` have run.
  // Returns the number of frames stepped, or -1 when the condition never held.
  int StepUntil(const std::function<bool()>& condition, int maxFrames = 100000);
  // Steps whole frames until at least `seconds` of unscaled time have passed.
  void StepSeconds(float seconds);

 private:
  float frameStep_;
  engine::World world_;
  engine::Scene* scene_;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace kelvora_test
