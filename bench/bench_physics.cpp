// One physics step of a crowded battle: 500 drones (dynamic circles, every second one with a
// larger trigger circle around it) and 2,000 small projectiles (trigger circles) flying at
// 12 units per second in a 40 x 80 field without gravity. Three ways of stepping the same scene:
//   Ours            the engine's PhysicsWorld, trigger delivery to components included;
//   Box2DBodies     everything as Box2D bodies, projectiles as kinematic sensors, one Step;
//   Box2DQueries    the drones stepped by Box2D, the projectiles moved by hand and tested with
//                   QueryAABB plus b2TestOverlap.
// Each step also runs the same game code: drones hold their speed and turn back at the border,
// projectiles bounce off it; a drone's contacts reach their listener through a Signal, as a
// detection area's reach its drone. Queries: a ray and a point probe against the drones in that
// crowd, and a frame of avoidance rays (RayCrowd, with Box2D's own ray casts as its floor).
// allocations/step and allocations/frame count the heap allocations of the timed game code.

#include <benchmark/benchmark.h>
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr int kDrones = 500;
constexpr int kProjectiles = 2000;
constexpr float kHalfWidth = 20.0f;
constexpr float kHalfHeight = 40.0f;
constexpr float kDroneRadius = 0.5f;
constexpr float kDetectorRadius = 1.5f;
constexpr float kProjectileRadius = 0.1f;
constexpr float kDroneSpeed = 2.0f;
constexpr float kProjectileSpeed = 12.0f;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUpSteps = 60;
constexpr int kDroneLayer = 1;
constexpr int kProjectileLayer = 2;
constexpr uint16 kDroneBits = 1u << kDroneLayer;
constexpr uint16 kProjectileBits = 1u << kProjectileLayer;

struct Mover {
  b2Vec2 position;
  b2Vec2 velocity;
};

struct Scenario {
  std::vector<Mover> drones;
  std::vector<Mover> projectiles;
};

Scenario MakeScenario() {
  std::mt19937 random(20240611u);
  std::uniform_real_distribution<float> x(-kHalfWidth + 1.0f, kHalfWidth - 1.0f);
  std::uniform_real_distribution<float> y(-kHalfHeight + 1.0f, kHalfHeight - 1.0f);
  std::uniform_real_distribution<float> turn(0.0f, 2.0f * b2_pi);
  auto make = [&](float speed) {
    const float angle = turn(random);
    return Mover{{x(random), y(random)}, {speed * std::cos(angle), speed * std::sin(angle)}};
  };
  Scenario scenario;
  for (int i = 0; i < kDrones; ++i) scenario.drones.push_back(make(kDroneSpeed));
  for (int i = 0; i < kProjectiles; ++i) scenario.projectiles.push_back(make(kProjectileSpeed));
  return scenario;
}

// Turns a velocity back into the field when the position has left it.
b2Vec2 Bounce(b2Vec2 position, b2Vec2 velocity) {
  if ((position.x < -kHalfWidth && velocity.x < 0.0f) || (position.x > kHalfWidth && velocity.x > 0.0f)) {
    velocity.x = -velocity.x;
  }
  if ((position.y < -kHalfHeight && velocity.y < 0.0f) || (position.y > kHalfHeight && velocity.y > 0.0f)) {
    velocity.y = -velocity.y;
  }
  return velocity;
}

// --- Ours -----------------------------------------------------------------------------------

int g_ourContacts = 0;

struct ContactCounter : engine::Component {
  void OnTriggerEnter2D(engine::Collider2D& /*other*/) override { ++g_ourContacts; }
  void OnTriggerStay2D(engine::Collider2D& /*other*/) override { ++g_ourContacts; }
};

// Passes its object's contacts on to whoever listens.
struct ContactRelay : engine::Component {
  engine::Signal<engine::Collider2D&> contacted;
  void OnTriggerEnter2D(engine::Collider2D& other) override { contacted.Invoke(other); }
  void OnTriggerStay2D(engine::Collider2D& other) override { contacted.Invoke(other); }
};

struct OurScene {
  engine::World world;
  engine::PhysicsWorld& physics;
  std::vector<engine::Rigidbody2D*> drones;
  std::vector<b2Vec2> headings;
  std::vector<engine::Rigidbody2D*> projectiles;

  OurScene() : physics(world.AddSubsystem<engine::PhysicsWorld>()) {
    const Scenario scenario = MakeScenario();
    engine::Scene& scene = world.scenes().CreateScene("Bench");
    physics.SetLayerCollision(kProjectileLayer, kProjectileLayer, false);
    for (int i = 0; i < kDrones; ++i) {
      const Mover& m = scenario.drones[static_cast<std::size_t>(i)];
      engine::GameObject& drone = scene.CreateObject("drone");
      drone.SetLayer(kDroneLayer);
      drone.transform().SetPosition({m.position.x, m.position.y});
      drone.AddComponent<engine::CircleCollider2D>().SetRadius(kDroneRadius);
      if (i % 2 == 0) {
        auto& detector = drone.AddComponent<engine::CircleCollider2D>();
        detector.SetRadius(kDetectorRadius);
        detector.SetIsTrigger(true);
      }
      auto& body = drone.AddComponent<engine::Rigidbody2D>();
      body.SetVelocity({m.velocity.x, m.velocity.y});
      drone.AddComponent<ContactRelay>().contacted.Add(
          [](engine::Collider2D& /*other*/) { ++g_ourContacts; });
      drones.push_back(&body);
      headings.push_back(m.velocity);
    }
    for (const Mover& m : scenario.projectiles) {
      engine::GameObject& projectile = scene.CreateObject("projectile");
      projectile.SetLayer(kProjectileLayer);
      projectile.transform().SetPosition({m.position.x, m.position.y});
      auto& circle = projectile.AddComponent<engine::CircleCollider2D>();
      circle.SetRadius(kProjectileRadius);
      circle.SetIsTrigger(true);
      auto& body = projectile.AddComponent<engine::Rigidbody2D>();
      body.SetIsKinematic(true);
      body.SetVelocity({m.velocity.x, m.velocity.y});
      projectile.AddComponent<ContactCounter>();
      projectiles.push_back(&body);
    }
  }

  void Step() {
    for (std::size_t i = 0; i < drones.size(); ++i) {
      const engine::Vec3 p = drones[i]->transform().position();
      headings[i] = Bounce({p.x, p.y}, headings[i]);
      drones[i]->SetVelocity({headings[i].x, headings[i].y});
    }
    for (engine::Rigidbody2D* projectile : projectiles) {
      const engine::Vec3 p = projectile->transform().position();
      const engine::Vec2 v = projectile->velocity();
      const b2Vec2 bounced = Bounce({p.x, p.y}, {v.x, v.y});
      if (bounced.x != v.x || bounced.y != v.y) projectile->SetVelocity({bounced.x, bounced.y});
    }
    physics.Simulate(kStep);
  }
};

void BM_PhysicsStepOurs(benchmark::State& state) {
  OurScene scene;
  for (int i = 0; i < kWarmUpSteps; ++i) scene.Step();
  g_ourContacts = 0;
  std::size_t pairs = 0;
  std::uint64_t allocations = 0;  // in the steps only: the benchmark's own loop allocates too
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    scene.Step();
    allocations += bench::AllocationCount() - before;
    pairs += scene.physics.triggerPairCount();
  }
  const auto steps = static_cast<double>(state.iterations());
  state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(pairs) / steps);
  state.counters["calls/step"] = benchmark::Counter(static_cast<double>(g_ourContacts) / steps);
  state.counters["allocations/step"] = benchmark::Counter(static_cast<double>(allocations) / steps);
}
BENCHMARK(BM_PhysicsStepOurs)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A drone's avoidance ray and a finger probe in the same crowd; each query first brings the
// physics up to date with the transforms, which is most of its cost here.
void BM_PhysicsQueriesOurs(benchmark::State& state) {
  OurScene scene;
  for (int i = 0; i < kWarmUpSteps; ++i) scene.Step();
  const engine::LayerMask drones{1u << kDroneLayer};
  int hits = 0;
  for (auto _ : state) {
    hits += scene.physics.Raycast({0.0f, -30.0f}, {0.0f, 1.0f}, 60.0f, drones).has_value() ? 1 : 0;
    hits += scene.physics.OverlapPoint({1.0f, 2.0f}, drones) != nullptr ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PhysicsQueriesOurs)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A battle frame's avoidance rays: 500 drones (dynamic bodies), 2,000 projectiles (triggers moved
// by their transforms every frame, as carriers are), and one ray per two drones against the drone
// layer, cast from just in front of the drone's body along its heading. After its check each of
// those drones turns a little, as an attacking drone does in its tick, so every ray comes after a
// change by code. Timed: the projectile moves, the rays and the turns; the physics step runs
// untimed between frames.
struct RayCrowd {
  static constexpr float kCheckDistance = 1.5f;

  engine::World world;
  engine::PhysicsWorld& physics;
  std::vector<engine::Rigidbody2D*> drones;
  std::vector<b2Vec2> headings;
  std::vector<engine::Transform*> projectiles;
  std::vector<b2Vec2> projectileVelocities;

  RayCrowd() : physics(world.AddSubsystem<engine::PhysicsWorld>()) {
    const Scenario scenario = MakeScenario();
    engine::Scene& scene = world.scenes().CreateScene("Bench");
    physics.SetLayerCollision(kProjectileLayer, kProjectileLayer, false);
    for (const Mover& m : scenario.drones) {
      engine::GameObject& drone = scene.CreateObject("drone");
      drone.SetLayer(kDroneLayer);
      drone.transform().SetPosition({m.position.x, m.position.y});
      drone.AddComponent<engine::CircleCollider2D>().SetRadius(kDroneRadius);
      auto& body = drone.AddComponent<engine::Rigidbody2D>();
      body.SetVelocity({m.velocity.x, m.velocity.y});
      drones.push_back(&body);
      headings.push_back(m.velocity);
    }
    for (const Mover& m : scenario.projectiles) {
      engine::GameObject& projectile = scene.CreateObject("projectile");
      projectile.SetLayer(kProjectileLayer);
      projectile.transform().SetPosition({m.position.x, m.position.y});
      auto& circle = projectile.AddComponent<engine::CircleCollider2D>();
      circle.SetRadius(kProjectileRadius);
      circle.SetIsTrigger(true);
      projectiles.push_back(&projectile.transform());
      projectileVelocities.push_back(m.velocity);
    }
  }

  void Step() {
    for (std::size_t i = 0; i < drones.size(); ++i) {
      const engine::Vec3 p = drones[i]->transform().position();
      headings[i] = Bounce({p.x, p.y}, headings[i]);
      drones[i]->SetVelocity({headings[i].x, headings[i].y});
    }
    physics.Simulate(kStep);
  }

  void MoveProjectiles() {
    for (std::size_t i = 0; i < projectiles.size(); ++i) {
      const engine::Vec3 p = projectiles[i]->position();
      projectileVelocities[i] = Bounce({p.x, p.y}, projectileVelocities[i]);
      const b2Vec2 v = projectileVelocities[i];
      projectiles[i]->SetPosition({p.x + kStep * v.x, p.y + kStep * v.y});
    }
  }

  int CastRays(int frame) {
    const engine::LayerMask droneLayer{1u << kDroneLayer};
    int hits = 0;
    for (std::size_t i = static_cast<std::size_t>(frame % 2); i < drones.size(); i += 2) {
      engine::Transform& transform = drones[i]->transform();
      const engine::Vec3 p = transform.position();
      const b2Vec2 h = headings[i];
      const float length = h.Length();
      const engine::Vec2 direction{h.x / length, h.y / length};
      const engine::Vec2 origin{p.x + direction.x * (kDroneRadius + 0.05f),
                                p.y + direction.y * (kDroneRadius + 0.05f)};
      hits += physics.Raycast(origin, direction, kCheckDistance, droneLayer).has_value() ? 1 : 0;
      transform.SetRotation(transform.rotation() + 1.0f);
    }
    return hits;
  }
};

void BM_PhysicsRayCrowd(benchmark::State& state) {
  RayCrowd crowd;
  for (int i = 0; i < kWarmUpSteps; ++i) crowd.Step();
  int frame = 0;
  int hits = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    crowd.MoveProjectiles();
    hits += crowd.CastRays(frame++);
    allocations += bench::AllocationCount() - before;
    state.PauseTiming();
    crowd.Step();
    state.ResumeTiming();
  }
  const auto frames = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kDrones / 2);
  state.counters["hits/frame"] = benchmark::Counter(static_cast<double>(hits) / frames);
  state.counters["allocations/frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
}
BENCHMARK(BM_PhysicsRayCrowd)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// --- Box2D references -------------------------------------------------------------------------

b2Body* AddCircleBody(b2World& world, b2BodyType type, const Mover& m, float radius, bool sensor,
                      uint16 category, uint16 mask) {
  b2BodyDef definition;
  definition.type = type;
  definition.position = m.position;
  definition.linearVelocity = m.velocity;
  definition.allowSleep = false;
  b2Body* body = world.CreateBody(&definition);
  b2CircleShape circle;
  circle.m_radius = radius;
  b2FixtureDef fixture;
  fixture.shape = &circle;
  fixture.density = 1.0f;
  fixture.isSensor = sensor;
  fixture.filter.categoryBits = category;
  fixture.filter.maskBits = mask;
  body->CreateFixture(&fixture);
  return body;
}

void AddDetector(b2Body* body) {
  b2CircleShape circle;
  circle.m_radius = kDetectorRadius;
  b2FixtureDef fixture;
  fixture.shape = &circle;
  fixture.isSensor = true;
  fixture.filter.categoryBits = kDroneBits;
  fixture.filter.maskBits = kDroneBits | kProjectileBits;
  body->CreateFixture(&fixture);
}

// Touching contacts that involve a sensor: what would be delivered as trigger calls.
int CountSensorContacts(b2World& world) {
  int count = 0;
  for (b2Contact* contact = world.GetContactList(); contact != nullptr; contact = contact->GetNext()) {
    if (contact->IsTouching() && (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())) {
      ++count;
    }
  }
  return count;
}

struct Box2DDrones {
  b2World world{b2Vec2(0.0f, 0.0f)};
  std::vector<b2Body*> drones;
  std::vector<b2Vec2> headings;

  explicit Box2DDrones(const Scenario& scenario) {
    world.SetAllowSleeping(false);
    for (int i = 0; i < kDrones; ++i) {
      const Mover& m = scenario.drones[static_cast<std::size_t>(i)];
      b2Body* body = AddCircleBody(world, b2_dynamicBody, m, kDroneRadius, false, kDroneBits,
                                   kDroneBits | kProjectileBits);
      if (i % 2 == 0) AddDetector(body);
      drones.push_back(body);
      headings.push_back(m.velocity);
    }
  }
  void SteerDrones() {
    for (std::size_t i = 0; i < drones.size(); ++i) {
      headings[i] = Bounce(drones[i]->GetPosition(), headings[i]);
      drones[i]->SetLinearVelocity(headings[i]);
    }
  }
};

void BM_PhysicsStepBox2DBodies(benchmark::State& state) {
  const Scenario scenario = MakeScenario();
  Box2DDrones scene(scenario);
  std::vector<b2Body*> projectiles;
  for (const Mover& m : scenario.projectiles) {
    projectiles.push_back(AddCircleBody(scene.world, b2_kinematicBody, m, kProjectileRadius, true,
                                        kProjectileBits, kDroneBits));
  }
  int contacts = 0;
  auto step = [&] {
    scene.SteerDrones();
    for (b2Body* projectile : projectiles) {
      projectile->SetLinearVelocity(Bounce(projectile->GetPosition(), projectile->GetLinearVelocity()));
    }
    scene.world.Step(kStep, 8, 3);
    contacts += CountSensorContacts(scene.world);
  };
  for (int i = 0; i < kWarmUpSteps; ++i) step();
  contacts = 0;
  for (auto _ : state) step();
  state.counters["contacts/step"] =
      benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PhysicsStepBox2DBodies)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_PhysicsStepBox2DQueries(benchmark::State& state) {
  const Scenario scenario = MakeScenario();
  Box2DDrones scene(scenario);
  std::vector<Mover> projectiles = scenario.projectiles;
  b2CircleShape shot;
  shot.m_radius = kProjectileRadius;

  struct Overlaps final : b2QueryCallback {
    const b2CircleShape* shot = nullptr;
    b2Transform xf;
    int count = 0;
    bool ReportFixture(b2Fixture* fixture) override {
      if (b2TestOverlap(shot, 0, fixture->GetShape(), 0, xf, fixture->GetBody()->GetTransform())) ++count;
      return true;
    }
  } overlaps;
  overlaps.shot = &shot;

  int contacts = 0;
  auto step = [&] {
    scene.SteerDrones();
    scene.world.Step(kStep, 8, 3);
    contacts += CountSensorContacts(scene.world);
    for (Mover& projectile : projectiles) {
      projectile.velocity = Bounce(projectile.position, projectile.velocity);
      projectile.position += kStep * projectile.velocity;
      overlaps.xf.Set(projectile.position, 0.0f);
      b2AABB box;
      shot.ComputeAABB(&box, overlaps.xf, 0);
      scene.world.QueryAABB(&overlaps, box);
    }
    contacts += overlaps.count;
    overlaps.count = 0;
  };
  for (int i = 0; i < kWarmUpSteps; ++i) step();
  contacts = 0;
  for (auto _ : state) step();
  state.counters["contacts/step"] =
      benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PhysicsStepBox2DQueries)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The floor for RayCrowd: the same rays straight against Box2D's tree of the drones (solid
// circles only; the detector sensors are skipped), closest hit kept, no change to sync.
void BM_PhysicsRayCrowdBox2D(benchmark::State& state) {
  const Scenario scenario = MakeScenario();
  Box2DDrones scene(scenario);
  struct Closest final : b2RayCastCallback {
    bool hit = false;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& /*point*/, const b2Vec2& /*normal*/,
                        float fraction) override {
      if (fixture->IsSensor()) return -1.0f;
      hit = true;
      return fraction;
    }
  };
  auto step = [&] {
    scene.SteerDrones();
    scene.world.Step(kStep, 8, 3);
  };
  for (int i = 0; i < kWarmUpSteps; ++i) step();
  int frame = 0;
  int hits = 0;
  for (auto _ : state) {
    for (std::size_t i = static_cast<std::size_t>(frame % 2); i < scene.drones.size(); i += 2) {
      const b2Vec2 p = scene.drones[i]->GetPosition();
      b2Vec2 direction = scene.headings[i];
      direction.Normalize();
      const b2Vec2 origin = p + (kDroneRadius + 0.05f) * direction;
      Closest closest;
      scene.world.RayCast(&closest, origin, origin + RayCrowd::kCheckDistance * direction);
      hits += closest.hit ? 1 : 0;
    }
    ++frame;
    state.PauseTiming();
    step();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kDrones / 2);
  state.counters["hits/frame"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PhysicsRayCrowdBox2D)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
