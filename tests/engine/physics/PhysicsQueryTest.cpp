/*
 * Checks the physics world's queries: point probes, raycasts, and overlaps with boxes, circles and
 * colliders. The scenes put colliders on separate layers, some solid and some triggers, and
 * compare the colliders found, their order, and the distances and normals of hits. Much of the
 * rest changes transforms, layers, parents, shapes or bodies and queries again with no step in
 * between, so a query has to take in such changes itself. Where several colliders qualify, the
 * order in which they were enabled decides, so the order in which a test creates its objects
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::LayerMask;
using engine::RigidbodyType2D;
using engine::Vec2;
using physics_test::PhysicsScene;

constexpr int kCellLayer = 5;
constexpr int kShapeLayer = 6;
constexpr int kRecycleLayer = 7;
// A mask has one bit per layer, so layer 5 becomes 1 << 5 = 32, and masks are joined by or-ing
// their values.
constexpr LayerMask kCells{1u << kCellLayer};
constexpr LayerMask kShapes{1u << kShapeLayer};
constexpr LayerMask kRecycler{1u << kRecycleLayer};

// A 3 x 4 grid of unit cells under one container, laid out row by row (row 0 at the top), as the
// ship grid is; even columns are solid, odd ones triggers, so queries meet both kinds.
struct Grid {
  // Cell centres run from x = -1.5 to 1.5 and from y = 1 down to -1, so cell 2 3 sits at 1.5, -1.
  // Cells share edges at x = -1, 0 and 1 and at y = 0.5 and -0.5, which the edge cases below rely
  // on.
  explicit Grid(PhysicsScene& scene) : container(scene.Object("grid", {0.0f, 0.0f})) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) {
        GameObject& cell =
            container.CreateChild("Cell " + std::to_string(row) + " " + std::to_string(column));
        cell.SetLayer(kCellLayer);
        cell.transform().SetLocalPosition(
            {static_cast<float>(column) - 1.5f, 1.0f - static_cast<float>(row), 0.0f});
        auto& box = cell.AddComponent<engine::BoxCollider2D>();
        box.SetIsTrigger(column % 2 == 1);
        // Stored in creation order, which is also the order they are enabled in.
        cells.push_back(&box);
      }
    }
  }
  // The index is row * 4 + column, so cell 2 3 is entry 11; row must be 0 to 2 and column 0 to 3.
  Collider2D* At(int row, int column) const { return cells[static_cast<std::size_t>(row * 4 + column)]; }

  // The container and the cells belong to the scene, so a Grid must not outlive it.
  GameObject& container;
  std::vector<Collider2D*> cells;
};

// Keeps the order of the result, so comparing names checks the order as well as the set.
std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
  std::vector<std::string> names;
  for (const Collider2D* collider : colliders) names.push_back(collider->gameObject().name());
  return names;
}

// The placement and pick-up probes: a point finds the collider containing it, on the asked
// layers; on a shared edge the cell enabled first wins; moves by code are seen at once.
TEST(PhysicsQueries, PointProbeFindsTheContainingColliderOnTheMaskedLayers) {
  PhysicsScene scene;
  Grid grid(scene);
  // Covers exactly the area of cell 1 1 but on another layer, so the mask alone decides which of
  // the two is found.
  GameObject& square = scene.Box("square", {-0.5f, 0.0f}, {1.0f, 1.0f}, true, kShapeLayer);
  scene.Box("recycler", {0.0f, -4.0f}, {4.0f, 1.0f}, true, kRecycleLayer);
  engine::PhysicsWorld& physics = scene.physics;

  EXPECT_EQ(physics.OverlapPoint({1.5f, -1.0f}, kCells), grid.At(2, 3));
  EXPECT_EQ(physics.OverlapPoint({-0.4f, 0.1f}, kCells), grid.At(1, 1));
  EXPECT_EQ(physics.OverlapPoint({-0.4f, 0.1f}, kShapes), square.GetComponent<Collider2D>());
  // With both layers allowed the cell wins, because the grid was built before the square.
  EXPECT_EQ(physics.OverlapPoint({-0.4f, 0.1f}, LayerMask{kCells.value | kShapes.value}), grid.At(1, 1));
  EXPECT_EQ(physics.OverlapPoint({-0.4f, 0.1f}, kRecycler), nullptr);
  EXPECT_EQ(physics.OverlapPoint({5.0f, 5.0f}), nullptr);
  // x = 0 is the edge between cells 1 1 and 1 2; the single query gives the first and
  // OverlapPointAll gives both.
  EXPECT_EQ(physics.OverlapPoint({0.0f, 0.0f}, kCells), grid.At(1, 1)) << "edge: the earlier cell";
  EXPECT_EQ(Names(physics.OverlapPointAll({0.0f, 0.0f}, kCells)),
            (std::vector<std::string>{"Cell 1 1", "Cell 1 2"}));

  // The game's probe: a ray with a zero direction finds the same cell, at distance 0.
  const auto probe = physics.Raycast({1.4f, -0.9f}, {0.0f, 0.0f}, 25.0f, kCells);
  // Without a hit the optional must not be read, so the test stops here.
  ASSERT_TRUE(probe.has_value());
  EXPECT_EQ(probe->collider, grid.At(2, 3));
  EXPECT_EQ(probe->distance, 0.0f);

  // With triggers hidden the odd column 1 disappears, while the solid column 0 is still found.
  physics.SetQueriesHitTriggers(false);
  EXPECT_EQ(physics.OverlapPoint({-0.4f, 0.1f}, kCells), nullptr) << "odd columns";
  EXPECT_EQ(physics.OverlapPoint({-1.4f, 0.1f}, kCells), grid.At(1, 0));
  // Switched back on because the square is a trigger itself and the queries below must find it.
  physics.SetQueriesHitTriggers(true);

  // Moved, re-layered, rescaled and re-parented by code, seen by the very next query.
  square.transform().SetPosition({1.5f, 1.0f});
  // No step is run between the move and these queries.
  EXPECT_EQ(physics.OverlapPoint({-0.4f, 0.1f}, kShapes), nullptr);
  EXPECT_EQ(physics.OverlapPoint({1.5f, 1.0f}, kShapes), square.GetComponent<Collider2D>());
  square.SetLayer(kRecycleLayer);
  EXPECT_EQ(physics.OverlapPoint({1.5f, 1.0f}, kShapes), nullptr);
  EXPECT_EQ(physics.OverlapPoint({1.5f, 1.0f}, kRecycler), square.GetComponent<Collider2D>());
  // Three times as wide around x = 1.5, the square now spans 0 to 3 and so contains 2.9.
  square.transform().SetLocalScale({3.0f, 1.0f, 1.0f});
  EXPECT_EQ(physics.OverlapPoint({2.9f, 1.0f}, kRecycler), square.GetComponent<Collider2D>());
  // The cells are not touched themselves; cell 2 3 goes from x = 1.5 to 11.5 through its parent.
  grid.container.transform().SetPosition({10.0f, 0.0f});
  EXPECT_EQ(physics.OverlapPoint({11.5f, -1.0f}, kCells), grid.At(2, 3)) << "children follow their parent";
  EXPECT_EQ(physics.OverlapPoint({1.5f, -1.0f}, kCells), nullptr);

  // The same demands for a collider on a dynamic body: the step lets the physics take it up before
  // code moves it.
  GameObject& drone = scene.Circle("drone", {0.0f, 10.0f}, 0.5f, false);
  PhysicsScene::Body(drone, RigidbodyType2D::Dynamic);
  scene.test.Step();
  drone.transform().SetPosition({-10.0f, 10.0f});
  EXPECT_EQ(physics.OverlapPoint({-10.2f, 10.0f}), drone.GetComponent<Collider2D>());
  // Both points below are 1.5 from the centre, outside the old radius of 0.5 and inside the new
  // one of 2.
  drone.GetComponent<engine::CircleCollider2D>()->SetRadius(2.0f);
  EXPECT_EQ(physics.OverlapPoint({-11.5f, 10.0f}), drone.GetComponent<Collider2D>()) << "new radius, no step";
  EXPECT_TRUE(drone.GetComponent<Collider2D>()->OverlapPoint({-8.5f, 10.0f}));
}

// Box2D reports ray hits in no order and skips the shape a ray starts in; the query returns the
// nearest, and a start inside at distance 0.
TEST(PhysicsQueries, RaycastReturnsTheNearestHit) {
  PhysicsScene scene;
  // Created first yet farthest away, so a query that took the earliest collider instead of the
  // nearest would give the wrong answer.
  scene.Circle("far", {5.0f, 0.0f}, 0.5f, false, 1);        // enabled first
  scene.Box("near", {3.0f, 0.0f}, {1.0f, 1.0f}, false, 3);  // face at x = 2.5
  scene.Circle("trigger", {4.0f, 0.0f}, 0.5f, true, 2);     // face at x = 3.5
  GameObject& turned = scene.Box("turned", {0.0f, -3.0f}, {1.0f, 1.0f}, false, 4);
  // Turned by 45 degrees the box points a corner upwards, half a diagonal or 0.7071 above its
  // centre, at about y = -2.293.
  turned.transform().SetRotation(45.0f);
  engine::PhysicsWorld& physics = scene.physics;
  auto hit = [&](Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    return physics.Raycast(origin, direction, distance, mask);
  };

  // direction need not have length 1, while expectedDistance is in world units either way.
  struct Row {
    const char* name;
    Vec2 origin;
    Vec2 direction;
    float distance;
    LayerMask mask;
    const char* expected;  // null: no hit
    float expectedDistance;
    Vec2 expectedNormal;
  };
  const LayerMask farAndTrigger{(1u << 1) | (1u << 2)};
  // In the first row a direction of length 2 still gives 2.5, not 1.25. A start inside gives
  // distance 0 and the reverse of the direction as its normal. The turned box is met 0.2 to the
  // right of its corner, where its surface lies 0.2 lower: 3 - 0.7071 + 0.2 = 2.4929.
  const std::vector<Row> rows{
      {"nearest of three",
       {0.0f, 0.0f},
       {2.0f, 0.0f},
       10.0f,
       engine::PhysicsWorld::kAllLayers,
       "near",
       2.5f,
       {-1, 0}},
      {"unbounded",
       {0.0f, 0.0f},
       {1.0f, 0.0f},
       std::numeric_limits<float>::infinity(),
       engine::PhysicsWorld::kAllLayers,
       "near",
       2.5f,
       {-1, 0}},
      {"mask skips the box", {0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, farAndTrigger, "trigger", 3.5f, {-1, 0}},
      {"too short", {0.0f, 0.0f}, {1.0f, 0.0f}, 2.0f, engine::PhysicsWorld::kAllLayers, nullptr, 0.0f, {}},
      {"from behind",
       {9.0f, 0.0f},
       {-1.0f, 0.0f},
       10.0f,
       engine::PhysicsWorld::kAllLayers,
       "far",
       3.5f,
       {1, 0}},
      {"starts inside",
       {3.0f, 0.2f},
       {1.0f, 0.0f},
       10.0f,
       engine::PhysicsWorld::kAllLayers,
       "near",
       0.0f,
       {-1, 0}},
      {"turned box",
       {0.2f, 0.0f},
       {0.0f, -1.0f},
       10.0f,
       engine::PhysicsWorld::kAllLayers,
       "turned",
       3.0f - 0.70710678f + 0.2f,
       {0.70710678f, 0.70710678f}},
      {"zero direction outside",
       {10.0f, 10.0f},
       {0.0f, 0.0f},
       25.0f,
       engine::PhysicsWorld::kAllLayers,
       nullptr,
       0.0f,
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto result = hit(row.origin, row.direction, row.distance, row.mask);
    // Rows without a hit stop here. The row with a zero direction is one of them, so the division
    // by length below is never by zero.
    if (row.expected == nullptr) {
      EXPECT_FALSE(result.has_value());
      continue;
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->collider->gameObject().name(), row.expected);
    EXPECT_NEAR(result->distance, row.expectedDistance, 1e-4f);
    EXPECT_NEAR(result->normal.x, row.expectedNormal.x, 1e-4f);
    EXPECT_NEAR(result->normal.y, row.expectedNormal.y, 1e-4f);
    const float length = row.direction.Length();
    // The hit point is the origin plus the unit direction times the distance: 2, 0 divided by 2
    // and times 2.5 gives 2.5, 0.
    EXPECT_NEAR(result->point.x, row.origin.x + row.direction.x / length * row.expectedDistance, 1e-4f);
    EXPECT_NEAR(result->point.y, row.origin.y + row.direction.y / length * row.expectedDistance, 1e-4f);
    // The fraction is distance over ray length, 2.5 / 10 = 0.25 in the first row; an unbounded ray
    // has no such ratio to compare.
    if (!std::isinf(row.distance)) {
      EXPECT_NEAR(result->fraction, row.expectedDistance / row.distance, 1e-5f);
    }
  }

  physics.SetQueriesHitTriggers(false);
  // The mask leaves out the near box and the setting hides the trigger at 3.5, so only the circle
  // at x = 5 remains.
  const auto solidOnly = hit({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, farAndTrigger);
  ASSERT_TRUE(solidOnly.has_value());
  EXPECT_EQ(solidOnly->collider->gameObject().name(), "far");
}

// The unlocker's area query: colliders overlapping a box (touching counts), in the order they
// were enabled, cut at the result limit; circles and colliders likewise.
TEST(PhysicsQueries, OverlapsListInEnableOrderUpToTheLimit) {
  PhysicsScene scene;
  Grid grid(scene);
  engine::PhysicsWorld& physics = scene.physics;
  const std::vector<std::string> topLeft{"Cell 0 0", "Cell 0 1", "Cell 1 0", "Cell 1 1"};

  // The box spans x -1.9 to -0.1 and y -0.4 to 1.4, inside the four top left cells and 0.1 short
  // of their outer edges.
  EXPECT_EQ(Names(physics.OverlapBox({-1.0f, 0.5f}, {1.8f, 1.8f}, 0.0f, kCells, 10)), topLeft);
  // The limit cuts the ordered list, so the cells enabled first are the ones kept, and a limit of
  // 0 gives none.
  EXPECT_EQ(Names(physics.OverlapBox({-1.0f, 0.5f}, {1.8f, 1.8f}, 0.0f, kCells, 3)),
            (std::vector<std::string>{"Cell 0 0", "Cell 0 1", "Cell 1 0"}));
  EXPECT_TRUE(physics.OverlapBox({-1.0f, 0.5f}, {1.8f, 1.8f}, 0.0f, kCells, 0).empty());
  EXPECT_TRUE(physics.OverlapBox({-1.0f, 0.5f}, {1.8f, 1.8f}, 0.0f, kShapes).empty());
  // Now the box reaches x = 0 and y = -0.5, so column 2 and row 2 touch it along their edges: 3 x
  // 3 cells in all.
  EXPECT_EQ(physics.OverlapBox({-1.0f, 0.5f}, {2.0f, 2.0f}, 0.0f, kCells).size(), 9u)
      << "a box exactly on the 2 x 2 cells touches five neighbours";
  // Half the diagonal is 0.6 * 0.7071 = 0.42, so even turned the box stays within the cell's half
  // width of 0.5.
  EXPECT_EQ(Names(physics.OverlapBox({0.5f, 0.0f}, {0.6f, 0.6f}, 45.0f, kCells)),
            (std::vector<std::string>{"Cell 1 2"}));
  // Upright it reaches from y = -0.65 to 0.65, past the cell's edges at -0.5 and 0.5. Left
  // unturned it would spread sideways into columns 1 and 3 instead.
  EXPECT_EQ(Names(physics.OverlapBox({0.5f, 0.0f}, {1.3f, 0.2f}, 90.0f, kCells)),
            (std::vector<std::string>{"Cell 0 2", "Cell 1 2", "Cell 2 2"}))
      << "turned upright it spans the column";
  // The centre is the corner the four cells share, so even a small circle touches all of them.
  EXPECT_EQ(Names(physics.OverlapCircle({-1.0f, 0.5f}, 0.3f, kCells)), topLeft);
  EXPECT_EQ(Names(physics.OverlapCircle({-1.0f, 0.5f}, 0.3f, kCells, 2)),
            (std::vector<std::string>{"Cell 0 0", "Cell 0 1"}));

  // The same box as in the first query, now as a collider of its own.
  GameObject& unlocker = scene.Box("unlocker", {-1.0f, 0.5f}, {1.8f, 1.8f}, true, 8);
  // This second collider overlaps the box and all layers are asked for, so it would be listed if
  // the query did not leave out its own object.
  unlocker.AddComponent<engine::CircleCollider2D>().SetRadius(3.0f);
  const auto& area = *unlocker.GetComponent<engine::BoxCollider2D>();
  EXPECT_EQ(Names(physics.OverlapCollider(area, engine::PhysicsWorld::kAllLayers, 10)), topLeft)
      << "its own object's colliders are left out";
}

// A static collider deep in a hierarchy follows every change of its chain of parents, made after
// the physics last looked at it.
TEST(PhysicsQueries, StaticCollidersFollowChangesAnywhereUpTheirChain) {
  // change acts on one link of the chain or on the box's parent; inside is a world point that only
  // the box's new place contains.
  struct Case {
    const char* name;
    std::function<void(GameObject& grandparent, GameObject& parent, GameObject& box, GameObject& other)>
        change;
    Vec2 inside;
  };
  // The box starts at 1, 0 in its parent. Moving the grandparent by 5 puts it at 6, 0; a quarter
  // turn puts it at 0, 1; scaling by 3 puts its centre at 3 and its edge at 4.5, so 4.4 is inside.
  const Case cases[] = {
      {"grandparent moved",
       [](GameObject& g, GameObject&, GameObject&, GameObject&) {
         g.transform().SetPosition({5.0f, 0.0f, 0.0f});
       },
       {6.0f, 0.0f}},
      {"parent turned",
       [](GameObject&, GameObject& p, GameObject&, GameObject&) { p.transform().SetLocalRotation(90.0f); },
       {0.0f, 1.0f}},
      {"parent scaled",
       [](GameObject&, GameObject& p, GameObject&, GameObject&) {
         p.transform().SetLocalScale({3.0f, 3.0f, 1.0f});
       },
       {4.4f, 0.0f}},
      {"moved to another parent",
       [](GameObject&, GameObject&, GameObject& b, GameObject& o) {
         // Passing false keeps the local position, so under the parent at -5 the box lands at -5 +
         // 1 = -4 instead of staying where it was.
         b.transform().SetParent(&o.transform(), false);
       },
       {-4.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    GameObject& grandparent = scene.Object("grandparent", {0.0f, 0.0f});
    GameObject& other = scene.Object("other", {-5.0f, 0.0f});
    GameObject& parent = grandparent.CreateChild("parent");
    GameObject& box = parent.CreateChild("box");
    box.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    box.AddComponent<engine::BoxCollider2D>().SetIsTrigger(true);
    // The physics must have placed the box before the change, or the test would only show that a
    // new collider is found.
    scene.test.Step();
    ASSERT_NE(scene.physics.OverlapPoint({1.0f, 0.0f}), nullptr);
    c.change(grandparent, parent, box, other);
    // The old place must be empty as well, so a stale copy of the shape left behind would be
    // noticed.
    EXPECT_EQ(scene.physics.OverlapPoint({1.0f, 0.0f}), nullptr);
    EXPECT_EQ(scene.physics.OverlapPoint(c.inside), box.GetComponent<Collider2D>());
  }
}

// What code changes between two queries is seen by the second, however the collider sits: on
// its own static body or on a rigidbody, under a parent or not, beside another collider of its
// object. "item" carries a trigger box and a solid circle around one centre, on the shape layer.
TEST(PhysicsQueries, QueriesSeeWhateverChangedRightBeforeThem) {
  // Gives each change access to the objects and colliders by reference, so it acts on the live
  // scene.
  struct Parts {
    GameObject& frame;
    GameObject& item;
    Collider2D& box;
    Collider2D& circle;
  };
  struct Case {
    const char* name;
    bool startsUnderFrame;
    bool startsWithBody;
    std::function<void(Parts&)> change;
    LayerMask mask;
    Vec2 inside;
    Vec2 outside;
    bool circleFound;  // else the box: the earlier one, or the one left
  };
  // Moves only the frame, so the item follows just when it is the frame's child at that moment.
  auto moveFrame = [](Parts& p) { p.frame.transform().SetPosition({0.0f, 5.0f, 0.0f}); };
  // Sets the item's world position, from x = 3 to x = -3.
  auto moveItem = [](Parts& p) { p.item.transform().SetPosition({-3.0f, 0.0f, 0.0f}); };
  // Reparenting here keeps the world position: put under the frame, the item stays at 3, 0 and
  // then rises with it to 3, 5; taken out, it stays at 3, 0 while the frame leaves. In the last
  // row 0.65 above the centre is inside only if the turn was seen too, since an upright box ends
  // at 0.5 and a turned one reaches 0.707.
  const Case cases[] = {
      {"put under a parent that then moves",
       false,
       false,
       [&](Parts& p) {
         p.item.transform().SetParent(&p.frame.transform());
         moveFrame(p);
       },
       kShapes,
       {3.0f, 5.0f},
       {3.0f, 0.0f},
       false},
      {"taken from under its parent, which then moves",
       true,
       false,
       [&](Parts& p) {
         p.item.transform().SetParent(nullptr);
         moveFrame(p);
       },
       kShapes,
       {3.0f, 0.0f},
       {3.0f, 5.0f},
       false},
      {"moved to another layer under a parent that then moves",
       true,
       false,
       [&](Parts& p) {
         p.item.SetLayer(kRecycleLayer);
         moveFrame(p);
       },
       kRecycler,
       {3.0f, 5.0f},
       {3.0f, 0.0f},
       false},
      {"its first collider switched off, then moved",
       false,
       false,
       [&](Parts& p) {
         // With the box off, the circle is the only collider left to find at the shared centre.
         p.box.SetEnabled(false);
         moveItem(p);
       },
       kShapes,
       {-3.0f, 0.0f},
       {3.0f, 0.0f},
       true},
      {"its second collider switched off, then moved",
       false,
       false,
       [&](Parts& p) {
         p.circle.SetEnabled(false);
         moveItem(p);
       },
       kShapes,
       {-3.0f, 0.0f},
       {3.0f, 0.0f},
       false},
      {"given a rigidbody, then moved",
       false,
       false,
       [&](Parts& p) {
         PhysicsScene::Body(p.item, RigidbodyType2D::Kinematic);
         moveItem(p);
       },
       kShapes,
       {-3.0f, 0.0f},
       {3.0f, 0.0f},
       false},
      {"its rigidbody switched off, then turned and moved",
       false,
       true,
       [&](Parts& p) {
         p.item.GetComponent<engine::Rigidbody2D>()->SetEnabled(false);
         p.item.transform().SetRotation(45.0f);
         moveItem(p);
       },
       kShapes,
       {-3.0f, 0.65f},
       {3.0f, 0.0f},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    GameObject& frame = scene.Object("frame", {0.0f, 0.0f});
    // The frame stands at the origin, so the item starts at the same world place with or without
    // it as a parent.
    GameObject& item = c.startsUnderFrame ? frame.CreateChild("item") : scene.Object("item", {0.0f, 0.0f});
    item.SetLayer(kShapeLayer);
    item.transform().SetPosition({3.0f, 0.0f, 0.0f});
    // Added before the circle, so at their shared centre the box is the earlier collider and wins
    // while both are enabled.
    Collider2D& box = item.AddComponent<engine::BoxCollider2D>();
    box.SetIsTrigger(true);
    auto& round = item.AddComponent<engine::CircleCollider2D>();
    round.SetRadius(0.25f);
    Collider2D& circle = round;
    if (c.startsWithBody) PhysicsScene::Body(item, RigidbodyType2D::Kinematic);
    // Lets the physics settle on the starting layout, and the check below confirms it before
    // anything changes.
    scene.test.Step();
    ASSERT_EQ(scene.physics.OverlapPoint({3.0f, 0.0f}, kShapes), &box);

    Parts parts{frame, item, box, circle};
    c.change(parts);
    // Queried straight after the change, with no step to bring the physics up to date.
    EXPECT_EQ(scene.physics.OverlapPoint(c.inside, c.mask), c.circleFound ? &circle : &box);
    EXPECT_EQ(scene.physics.OverlapPoint(c.outside, c.mask), nullptr);
  }
}

// A drone's avoidance ray may start inside its own body: told to leave that object out, it finds
// what lies ahead. Only the object's own colliders are left out, not its children's.
TEST(PhysicsQueries, RaycastLeavesOutTheObjectToIgnore) {
  PhysicsScene scene;
  GameObject& self = scene.Circle("self", {0.0f, 0.0f}, 0.5f, false);
  PhysicsScene::Body(self, RigidbodyType2D::Dynamic);
  // A second collider on the same object, also around the ray's start, so ignoring the object has
  // to cover all of its own colliders and not just the first.
  auto& area = self.AddComponent<engine::CircleCollider2D>();
  area.SetRadius(2.0f);
  area.SetIsTrigger(true);
  GameObject& muzzle = self.CreateChild("muzzle");
  muzzle.transform().SetLocalPosition({0.0f, -1.0f, 0.0f});
  // The circle's top is at y = -1 + 0.2, so a ray going down from the origin meets it after 0.8.
  muzzle.AddComponent<engine::CircleCollider2D>().SetRadius(0.2f);
  // Its near side is at x = 3 - 0.5 = 2.5, and the circle behind mirrors it, both within the ray's
  // length of 5.
  GameObject& ahead = scene.Circle("ahead", {3.0f, 0.0f}, 0.5f, false);
  scene.Circle("behind", {-3.0f, 0.0f}, 0.5f, false);
  scene.test.Step();

  struct Row {
    const char* name;
    Vec2 direction;
    // Null leaves nothing out, so the ray then stops at the object it starts in.
    const GameObject* ignore;
    const char* expected;  // null: no hit
    float distance;
  };
  const Row rows[] = {
      {"without it, its own body at once", {1.0f, 0.0f}, nullptr, "self", 0.0f},
      {"the drone ahead", {1.0f, 0.0f}, &self, "ahead", 2.5f},
      {"the one behind", {-1.0f, 0.0f}, &self, "behind", 2.5f},
      {"a child is no part of it", {0.0f, -1.0f}, &self, "muzzle", 0.8f},
      {"another object left out instead", {1.0f, 0.0f}, &ahead, "self", 0.0f},
      {"nothing that way", {0.0f, 1.0f}, &self, nullptr, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto hit = scene.physics.Raycast({0.0f, 0.0f}, row.direction, 5.0f,
                                           engine::PhysicsWorld::kAllLayers, row.ignore);
    // A row that expects nothing has no hit to read, so the checks below are skipped.
    if (row.expected == nullptr) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name(), row.expected);
    EXPECT_NEAR(hit->distance, row.distance, 1e-4f);
  }
}

}  // namespace
