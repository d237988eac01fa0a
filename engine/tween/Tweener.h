#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class World;

// The running tweens of one world (see Tween for the rules they follow).
class Tweener final : public Subsystem {
 public:
  explicit Tweener(World& world);
  ~Tweener() override;
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  // The world's tweener, created on first use.
  static Tweener& Of(World& world);

  // Starts a tween owned by `owner` (an object or a component of `object`); `apply` receives
  // the eased progress, exactly 1 on the last frame. An empty `property` competes with nothing.
  TweenHandle Start(Object& owner, GameObject& object, std::string property, float duration, Ease ease,
                    std::function<void(float)> apply);
  void CancelAll(const GameObject& object);
  std::size_t activeCount() const;

  // Moves every tween by this frame's time; once per frame, in Update.
  void Advance();

 private:
  void EnsureDriver();

  World& world_;
  Ref<Object> driver_;
  std::vector<std::shared_ptr<TweenState>> tweens_;
  int advancing_ = 0;
};

}  // namespace engine
