#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/TestWorld.h"

namespace physics_test {

// One trigger call as a component saw it: the other collider's object and the frame it came in.
struct Contact {
  bool enter;
  std::string other;
  int frame;
  friend bool operator==(const Contact&, const Contact&) = default;
};

// Writes down every trigger call it receives, also into `journal` when set (which outlives it);
// `react` lets a test act from inside the call.
class ContactRecorder : public engine::Component {
 public:
  std::vector<Contact> contacts;
  std::vector<Contact>* journal = nullptr;
  std::function<void(engine::Collider2D& other, bool enter)> react;

  void OnTriggerEnter2D(engine::Collider2D& other) override { Note(other, true); }
  void OnTriggerStay2D(engine::Collider2D& other) override { Note(other, false); }

  int Count(bool enter, const std::string& other) const {
    int count = 0;
    for (const Contact& contact : contacts) count += contact.enter == enter && contact.other == other ? 1 : 0;
    return count;
  }

 private:
  void Note(engine::Collider2D& other, bool enter) {
    contacts.push_back({enter, other.gameObject().name(), world().time().frameCount()});
    if (journal != nullptr) journal->push_back(contacts.back());
    if (react) react(other, enter);
  }
};

// A world stepped 0.02 s per frame, which is one physics step per frame, with a physics world.
class PhysicsScene {
 public:
  static constexpr float kStep = 0.02f;

  PhysicsScene() : physics(test.world().AddSubsystem<engine::PhysicsWorld>()) {}

  engine::GameObject& Object(std::string name, engine::Vec2 position, int layer = 0) {
    engine::GameObject& object = test.CreateObject(std::move(name));
    object.SetLayer(layer);
    object.transform().SetPosition(position);
    return object;
  }
  engine::GameObject& Circle(std::string name, engine::Vec2 position, float radius, bool trigger,
                             int layer = 0) {
    engine::GameObject& object = Object(std::move(name), position, layer);
    auto& circle = object.AddComponent<engine::CircleCollider2D>();
    circle.SetRadius(radius);
    circle.SetIsTrigger(trigger);
    return object;
  }
  engine::GameObject& Box(std::string name, engine::Vec2 position, engine::Vec2 size, bool trigger,
                          int layer = 0) {
    engine::GameObject& object = Object(std::move(name), position, layer);
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return object;
  }
  static engine::Rigidbody2D& Body(engine::GameObject& object, engine::RigidbodyType2D type,
                                   engine::Vec2 velocity = {}) {
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.SetBodyType(type);
    body.SetVelocity(velocity);
    return body;
  }

  kelvora_test::TestWorld test{kStep};
  engine::PhysicsWorld& physics;
};

}  // namespace physics_test
