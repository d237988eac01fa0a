#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::GameObject;
using engine::RigidbodyType2D;
using engine::Vec2;
using engine::Vec3;
using physics_test::PhysicsScene;

// Bodies write their motion to their transforms: velocity for both kinds, gravity (scaled) and
// damping for dynamic ones only, angular velocity in degrees per second.
TEST(Rigidbody2D, BodiesMoveTheirTransforms) {
  struct Row {
    const char* name;
    RigidbodyType2D type;
    Vec2 gravity;
    float gravityScale;
    float damping;
    Vec2 expectedPosition;  // after 1 s, from (1, 1) with velocity (3, -2)
  };
  // 50 steps of 0.02 s: under gravity g the velocity after step n is v + g n h, so the position
  // moves by v + g h (50 + 1) / 2 in total (Box2D updates the velocity before the position).
  const std::vector<Row> rows{
      {"dynamic", RigidbodyType2D::Dynamic, {0.0f, 0.0f}, 1.0f, 0.0f, {4.0f, -1.0f}},
      {"kinematic", RigidbodyType2D::Kinematic, {0.0f, -10.0f}, 1.0f, 0.0f, {4.0f, -1.0f}},
      {"dynamic under gravity", RigidbodyType2D::Dynamic, {0.0f, -10.0f}, 1.0f, 0.0f, {4.0f, -1.0f - 5.1f}},
      {"dynamic, half gravity", RigidbodyType2D::Dynamic, {0.0f, -10.0f}, 0.5f, 0.0f, {4.0f, -1.0f - 2.55f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PhysicsScene scene;
    scene.physics.SetGravity(row.gravity);
    GameObject& object = scene.Circle("body", {1.0f, 1.0f}, 0.5f, false);
    object.transform().SetPosition({1.0f, 1.0f, 7.0f});
    auto& body = PhysicsScene::Body(object, row.type, {3.0f, -2.0f});
    body.SetGravityScale(row.gravityScale);
    body.SetAngularVelocity(90.0f);
    EXPECT_EQ(body.velocity(), (Vec2{3.0f, -2.0f}));

    scene.test.Step(50);

    const Vec3 position = object.transform().position();
    EXPECT_NEAR(position.x, row.expectedPosition.x, 1e-3f);
    EXPECT_NEAR(position.y, row.expectedPosition.y, 1e-3f);
    EXPECT_EQ(position.z, 7.0f) << "physics keeps z";
    EXPECT_NEAR(object.transform().rotation(), 90.0f, 1e-2f);
    EXPECT_NEAR(body.position().x, position.x, 1e-5f);
    EXPECT_NEAR(body.angularVelocity(), 90.0f, 1e-3f);
  }

  PhysicsScene scene;
  GameObject& object = scene.Object("damped", {0.0f, 0.0f});
  auto& body = PhysicsScene::Body(object, RigidbodyType2D::Dynamic, {10.0f, 0.0f});
  body.SetLinearDamping(2.0f);
  scene.test.Step(50);
  EXPECT_LT(body.velocity().x, 2.0f) << "damping slows it down";
  EXPECT_GT(body.velocity().x, 0.5f);
}

// Code moves bodies by their transforms; switching a body between dynamic and kinematic keeps its
// velocity, and a kinematic body is not pushed by a dynamic one, which it pushes.
TEST(Rigidbody2D, CodeAndBodyTypeChangesAreFollowed) {
  PhysicsScene scene;
  GameObject& drone = scene.Circle("drone", {0.0f, 0.0f}, 0.5f, false);
  auto& body = PhysicsScene::Body(drone, RigidbodyType2D::Dynamic, {1.0f, 0.0f});
  scene.test.Step(10);
  EXPECT_NEAR(drone.transform().position().x, 0.2f, 1e-4f);

  drone.transform().SetPosition({5.0f, 5.0f});
  drone.transform().SetRotation(30.0f);
  scene.test.Step(10);
  EXPECT_NEAR(drone.transform().position().x, 5.2f, 1e-4f);
  EXPECT_NEAR(drone.transform().position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(drone.transform().rotation(), 30.0f, 1e-4f);

  body.SetIsKinematic(true);
  body.SetVelocity({0.0f, 0.0f});
  GameObject& rammer = scene.Circle("rammer", {5.2f - 2.0f, 5.0f}, 0.5f, false);
  auto& rammerBody = PhysicsScene::Body(rammer, RigidbodyType2D::Dynamic, {5.0f, 0.0f});
  scene.test.Step(30);
  EXPECT_NEAR(drone.transform().position().x, 5.2f, 1e-4f) << "a kinematic body is not pushed";
  EXPECT_LT(rammer.transform().position().x, 5.2f - 0.9f) << "the dynamic one is stopped";
  EXPECT_TRUE(body.isKinematic());

  body.SetIsKinematic(false);
  body.SetVelocity({3.0f, 0.0f});
  rammerBody.SetVelocity({0.0f, 0.0f});
  scene.test.Step(10);
  EXPECT_GT(drone.transform().position().x, 5.2f + 0.5f) << "dynamic again";
}

// Solid colliders collide unless the layer matrix says otherwise; the heavier of two bodies keeps
// its way; a static wall stops a body, and a solid circle that grows pushes its body out of it.
TEST(Rigidbody2D, SolidContactsFollowLayersAndMass) {
  for (const bool collide : {true, false}) {
    SCOPED_TRACE(collide ? "colliding" : "ignoring");
    PhysicsScene scene;
    scene.physics.SetLayerCollision(3, 4, collide);
    GameObject& left = scene.Circle("left", {-1.0f, 0.0f}, 0.5f, false, 3);
    GameObject& right = scene.Circle("right", {1.0f, 0.0f}, 0.5f, false, 4);
    auto& heavy = PhysicsScene::Body(left, RigidbodyType2D::Dynamic, {2.0f, 0.0f});
    PhysicsScene::Body(right, RigidbodyType2D::Dynamic, {-2.0f, 0.0f});
    heavy.SetMass(10.0f);
    EXPECT_EQ(heavy.mass(), 10.0f);
    scene.test.Step(50);
    const float leftX = left.transform().position().x;
    const float rightX = right.transform().position().x;
    if (collide) {
      EXPECT_LT(leftX, rightX) << "they did not pass through each other";
      EXPECT_GT(heavy.velocity().x, 0.0f) << "the heavy one keeps going";
    } else {
      EXPECT_NEAR(leftX, 1.0f, 1e-3f);
      EXPECT_NEAR(rightX, -1.0f, 1e-3f);
    }
  }

  PhysicsScene scene;
  scene.Box("wall", {2.0f, 0.0f}, {1.0f, 10.0f}, false);
  GameObject& ball = scene.Circle("ball", {0.0f, 0.0f}, 0.5f, false);
  PhysicsScene::Body(ball, RigidbodyType2D::Dynamic, {5.0f, 0.0f});
  scene.test.Step(30);
  EXPECT_LT(ball.transform().position().x, 1.0f + 0.02f) << "stopped at the wall's face";
  EXPECT_GT(ball.transform().position().x, 0.9f);

  // Spawned with a zero radius against the wall, the circle grows to 0.5 and is pushed out.
  GameObject& spawnee = scene.Circle("spawnee", {1.3f, 3.0f}, 0.0f, false);
  auto& spawneeBody = PhysicsScene::Body(spawnee, RigidbodyType2D::Dynamic);
  spawneeBody.SetFreezeRotation(true);
  auto& circle = *spawnee.GetComponent<engine::CircleCollider2D>();
  for (int step = 0; step < 10; ++step) {
    circle.SetRadius(circle.radius() + 0.05f);
    scene.test.Step();
  }
  scene.test.Step(60);
  EXPECT_LT(spawnee.transform().position().x, 1.0f) << "pushed out of the wall";
  EXPECT_NEAR(spawnee.transform().rotation(), 0.0f, 1e-4f) << "frozen rotation";
}

}  // namespace
