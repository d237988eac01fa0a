#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderedScene.h"

namespace {

using engine::Color;
using engine::LineRenderer;
using engine::TrailRenderer;
using engine::Vec3;
using engine::Vertex;
using kelvora_test::RenderedScene;

// Ribbons use no sprites.
RenderedScene Scene(float frameStep = 1.0f / 60.0f) {
  return RenderedScene(frameStep, {540, 960}, false);
}

const Color kRed = Color::FromHex(0xFF0000);
const Color kBlue = Color::FromHex(0x0000FF);

float Distance(const Vertex& a, const Vertex& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(LineRenderer, DrawsTwoTrianglesForEverySegment) {
  struct Case {
    std::vector<Vec3> points;
    bool loop;
    std::size_t triangles;
  };
  const Case cases[] = {
      {{}, false, 0},
      {{{0, 0, 0}}, false, 0},
      {{{0, 0, 0}, {1, 0, 0}}, false, 2},                        // a beam
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false, 4},             // a bend
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true, 6},              // closed
      {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}}, false, 4},  // a repeated point is one
      {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, false, 4},             // doubling back
      {{{20, 20, 0}, {21, 20, 0}}, false, 0},                    // off screen: not sent
      {{{-20, 0, 0}, {20, 0, 0}}, false, 2},                     // crosses the whole view
  };
  for (const Case& c : cases) {
    RenderedScene scene = Scene();
    LineRenderer& line = scene.test.CreateObject("line").AddComponent<LineRenderer>();
    line.SetPositions(c.points);
    line.loop = c.loop;
    scene.test.Step();
    EXPECT_EQ(scene.backend->lastFrameTriangles(), c.triangles) << c.points.size() << " points";
  }

  // The beam of a weapon: two points while it fires, none when it stops.
  RenderedScene scene = Scene();
  LineRenderer& beam = scene.test.CreateObject("beam").AddComponent<LineRenderer>();
  beam.SetPositionCount(2);
  beam.SetPosition(0, {0, 0, 0});
  beam.SetPosition(1, {0, 3, 0});
  beam.SetPosition(5, {9, 9, 0});  // ignored
  EXPECT_EQ(beam.positionCount(), 2);
  EXPECT_EQ(beam.GetPosition(1), (Vec3{0, 3, 0}));
  scene.test.Step();
  EXPECT_EQ(scene.backend->lastFrameTriangles(), 2u);
  beam.SetPositionCount(0);
  scene.test.Step();
  EXPECT_EQ(scene.backend->lastFrameTriangles(), 0u);
}

TEST(LineRenderer, WidthAndColourRunFromStartToEnd) {
  RenderedScene scene = Scene();  // 96 pixels a unit, the origin at (270, 480)
  engine::GameObject& object = scene.test.CreateObject("line");
  LineRenderer& line = object.AddComponent<LineRenderer>();
  line.SetPositions({{-1, 0, 0}, {1, 0, 0}});
  line.startWidth = 0.5f;
  line.endWidth = 0.25f;
  line.startColor = kRed;
  line.endColor = kBlue;

  std::vector<Vertex> vertices;
  ASSERT_EQ(line.BuildTriangles(*scene.camera, vertices), 2u);
  ASSERT_EQ(vertices.size(), 6u);
  // First corner pair at the start, last pair at the end (see the strip's vertex order).
  EXPECT_FLOAT_EQ(Distance(vertices[0], vertices[1]), 48.0f);
  EXPECT_FLOAT_EQ(Distance(vertices[4], vertices[5]), 24.0f);
  EXPECT_FLOAT_EQ((vertices[0].x + vertices[1].x) / 2, 270.0f - 96.0f);
  EXPECT_FLOAT_EQ((vertices[4].x + vertices[5].x) / 2, 270.0f + 96.0f);
  EXPECT_EQ(vertices[0].color, kRed);
  EXPECT_EQ(vertices[5].color, kBlue);

  // Halfway along a bent line is halfway between the widths and colours.
  line.SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  vertices.clear();
  ASSERT_EQ(line.BuildTriangles(*scene.camera, vertices), 4u);
  const Vertex& corner = vertices[2];  // the first segment's end, at the bend
  EXPECT_FLOAT_EQ(corner.color.r, 0.5f);
  EXPECT_FLOAT_EQ(corner.color.b, 0.5f);

  // Local points follow the object's transform; widths stay in world units.
  line.useWorldSpace = false;
  line.SetPositions({{0, 0, 0}, {1, 0, 0}});
  line.SetWidth(0.5f);
  object.transform().SetPosition({0, 1, 0});
  object.transform().SetRotation(90.0f);
  object.transform().SetLocalScale({2, 2, 1});
  vertices.clear();
  ASSERT_EQ(line.BuildTriangles(*scene.camera, vertices), 2u);
  EXPECT_NEAR((vertices[0].y + vertices[1].y) / 2, 480.0f - 96.0f, 1e-3f);
  EXPECT_NEAR((vertices[4].y + vertices[5].y) / 2, 480.0f - 3 * 96.0f, 1e-3f);
  EXPECT_NEAR((vertices[4].x + vertices[5].x) / 2, 270.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Distance(vertices[0], vertices[1]), 48.0f);
}

TEST(TrailRenderer, GrowsWhileMovingAndForgetsPointsAfterItsTime) {
  RenderedScene scene = Scene(1.0f / 64.0f);  // frame steps that add up exactly
  engine::GameObject& object = scene.test.CreateObject("missile");
  TrailRenderer& trail = object.AddComponent<TrailRenderer>();
  trail.time = 0.25f;  // 16 frames
  trail.minVertexDistance = 0.1f;

  scene.test.Step();
  EXPECT_EQ(trail.positionCount(), 1u);  // where it starts
  for (int frame = 1; frame <= 8; ++frame) {
    object.transform().SetPosition({0.2f * static_cast<float>(frame), 0, 0});
    scene.test.Step();
    EXPECT_EQ(trail.positionCount(), static_cast<std::size_t>(frame + 1));
  }
  EXPECT_EQ(scene.backend->lastFrameTriangles(), 2u * 8u);
  // Slower than the minimum distance a frame: a point every other frame.
  for (int frame = 1; frame <= 4; ++frame) {
    object.transform().SetPosition({1.6f + 0.06f * static_cast<float>(frame), 0, 0});
    scene.test.Step();
  }
  EXPECT_EQ(trail.positionCount(), 11u);

  // Resting: nothing new, and the points go once they are `time` old.
  scene.test.Step(4);  // the first point, from frame 1, is now 16 frames old
  EXPECT_EQ(trail.positionCount(), 10u);
  scene.test.Step(16);
  EXPECT_EQ(trail.positionCount(), 0u);
  EXPECT_EQ(scene.backend->lastFrameTriangles(), 0u);

  // A paused game holds the trail as it is; the object may still be placed.
  object.transform().SetPosition({0, 1, 0});
  scene.test.Step();
  object.transform().SetPosition({0, 2, 0});
  scene.test.Step();
  ASSERT_EQ(trail.positionCount(), 2u);
  scene.test.time().SetTimeScale(0.0f);
  scene.test.Step(200);
  EXPECT_EQ(trail.positionCount(), 2u);
  EXPECT_EQ(scene.backend->lastFrameTriangles(), 2u);
  scene.test.time().SetTimeScale(1.0f);
  scene.test.Step(16);
  EXPECT_EQ(trail.positionCount(), 0u);

  // Not emitting: moves leave no points.
  trail.emitting = false;
  for (int frame = 1; frame <= 5; ++frame) {
    object.transform().SetPosition({0, 2 + static_cast<float>(frame), 0});
    scene.test.Step();
  }
  EXPECT_EQ(trail.positionCount(), 0u);

  // A pooled object reused elsewhere starts a fresh trail.
  trail.emitting = true;
  object.transform().SetPosition({1, 0, 0});
  scene.test.Step();
  object.transform().SetPosition({1, 1, 0});
  scene.test.Step();
  EXPECT_EQ(trail.positionCount(), 2u);
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0u);
  object.transform().SetPosition({-2, -3, 0});
  scene.test.Step();
  ASSERT_EQ(trail.positionCount(), 1u);
  EXPECT_EQ(trail.points().front().position, (Vec3{-2, -3, 0}));
  EXPECT_EQ(scene.backend->lastFrameTriangles(), 0u);
}

// A headless run never looks at its trails: they record nothing, and start afresh once drawn.
TEST(TrailRenderer, RecordsNothingWhileTheRendererDoesNotDraw) {
  RenderedScene scene = Scene();
  engine::GameObject& object = scene.test.CreateObject("shot");
  TrailRenderer& trail = object.AddComponent<TrailRenderer>();
  scene.test.Step();
  ASSERT_EQ(trail.positionCount(), 1u);

  scene.renderer->SetDrawing(false);
  for (int frame = 1; frame <= 5; ++frame) {
    object.transform().SetPosition({0.5f * static_cast<float>(frame), 0, 0});
    scene.test.Step();
    EXPECT_EQ(trail.positionCount(), 0u);
  }
  scene.renderer->SetDrawing(true);
  scene.test.Step();
  ASSERT_EQ(trail.positionCount(), 1u);
  EXPECT_EQ(trail.points().front().position, (Vec3{2.5f, 0, 0}));
}

TEST(TrailRenderer, NarrowsAndFadesTowardsItsTail) {
  RenderedScene scene = Scene(1.0f / 64.0f);
  engine::GameObject& object = scene.test.CreateObject("drone");
  TrailRenderer& trail = object.AddComponent<TrailRenderer>();
  trail.time = 0.5f;
  trail.startWidth = 0.5f;
  trail.endWidth = 0.0f;
  trail.startColor = kRed;
  trail.endColor = kBlue;
  for (int frame = 0; frame < 8; ++frame) {
    object.transform().SetPosition({0.25f * static_cast<float>(frame), 0, 0});
    scene.test.Step();
  }

  std::vector<Vertex> vertices;
  ASSERT_EQ(trail.BuildTriangles(*scene.camera, vertices), 14u);  // 8 points, the head on the newest
  // The head is the object itself, full width and colour; older points are narrower and fainter.
  EXPECT_FLOAT_EQ((vertices[0].x + vertices[1].x) / 2, 270.0f + 0.25f * 7 * 96.0f);
  EXPECT_FLOAT_EQ(Distance(vertices[0], vertices[1]), 48.0f);
  EXPECT_EQ(vertices[0].color, kRed);
  const Vertex& tail = vertices[vertices.size() - 1];
  const Vertex& tailOther = vertices[vertices.size() - 2];
  const float age = 7.0f / 64.0f / 0.5f;  // share of its life the oldest point has lived
  EXPECT_NEAR(Distance(tail, tailOther), 48.0f * (1.0f - age), 1e-3f);
  EXPECT_NEAR(tail.color.r, 1.0f - age, 1e-5f);
  EXPECT_NEAR(tail.color.b, age, 1e-5f);
  EXPECT_NEAR(tail.color.a, 1.0f - age, 1e-5f);
}

}  // namespace
