/*
 * Reads the registry settings from JSON, refusing values out of range, and applies the physics
 * part of them to a world. Loading defines the layer table first, because the masks and collision
 * pairs that follow are turned from layer names into indices through it. Layer names are also
 * recorded in the content references, so an unknown name is left to the reference check instead of
 * failing on the spot. The small readers report faults through the node concerned, which names the
 * offending key.
 */
#include "game/content/ConfigLoader.h"

#include <optional>

#include <fmt/format.h>

namespace Kelvora::Content {

// The limit on CommonDiff depends on the curve: a linear one adds it per level, so 0 is flat,
// while an exponential one multiplies by it, so 1 is flat and 0.9 would fall.
DerivativeValue ReadPrice(const JsonNode& node) {
  const DerivativeValue price = ReadDerivativeValue(node);
  if (price.baseValue() < 0.0f) node["BaseValue"].Fail("a price must not be negative");
  if (price.calcType() == CalcType::Linear && price.commonDiff() < 0.0f)
    node["CommonDiff"].Fail("a price must not fall with the level");
  if (price.calcType() == CalcType::Exponential && price.commonDiff() < 1.0f)
    node["CommonDiff"].Fail("a price must not fall with the level");
  return price;
}

DerivativeValue ReadExperienceCurve(const JsonNode& node) {
  const DerivativeValue curve = ReadDerivativeValue(node);
  // This also covers levels above the range tested below, where a slowly falling curve could
  // otherwise slip through.
  if ((curve.calcType() == CalcType::Linear && curve.commonDiff() < 0.0f) ||
      (curve.calcType() == CalcType::Exponential && curve.commonDiff() < 1.0f))
    node["CommonDiff"].Fail("an experience curve must not fall with the level");
  for (int level = 0; level <= kMaxCheckedPlayerLevel; ++level) {
    const float target = curve.GetValueByLevel(level, true);
    // Written as a negation so that NaN is refused too; `target < 1.0f` would let it pass.
    if (!(target >= 1.0f)) {
      node.Fail(
          fmt::format("gives {} experience at level {}; every level must need at least 1", target, level));
    }
  }
  return curve;
}

engine::Color ReadColour(const JsonNode& node) {
  const std::string text = node.AsString();
  // The length and '#' tests run first, so other forms, such as one with alpha digits, never reach
  // ParseHex. Bad digits leave the optional empty, and the dereference below relies on Fail
  // throwing.
  const std::optional<engine::Color> colour =
      text.size() == 7 && text[0] == '#' ? engine::Color::ParseHex(text) : std::nullopt;
  if (!colour) node.Fail(fmt::format("expected a colour \"#RRGGBB\", found \"{}\"", text));
  return *colour;
}

engine::LayerMask ReadLayerMask(const JsonNode& node, ContentReferences& references) {
  engine::LayerMask mask;
  for (const JsonNode& item : node.Items()) {
    references.Use(ContentKind::Layer, item);
    // Each layer is one bit: layers 0 and 3 give 1 | 8 = 9. A name not in the table sets no bit
    // but has been recorded as a use just above. An empty list gives an empty mask.
    if (const auto layer = engine::Layers::NameToLayer(item.AsString())) mask.value |= 1u << *layer;
  }
  return mask;
}

std::vector<std::pair<int, int>> ReadLayerCollisions(const JsonNode& node, ContentReferences& references) {
  std::vector<std::pair<int, int>> pairs;
  for (const JsonNode& pair : node.Items()) {
    const std::vector<JsonNode> names = pair.Items();
    if (names.size() != 2) pair.Fail(fmt::format("expected two layer names, found {}", names.size()));
    // Both names are recorded before the lookup, so an unknown one reaches the reference check
    // although its pair is dropped here. A pair may name the same layer twice, which lets that
    // layer collide with itself.
    for (const JsonNode& name : names) references.Use(ContentKind::Layer, name);
    const auto a = engine::Layers::NameToLayer(names[0].AsString());
    const auto b = engine::Layers::NameToLayer(names[1].AsString());
    if (a && b) pairs.emplace_back(*a, *b);
  }
  return pairs;
}

void ApplyLayerCollisions(const Helper::SOReferenceSettings& settings, engine::PhysicsWorld& physics) {
  // No list leaves the world's collision matrix as it is, whereas an empty list switches every
  // pair off.
  if (!settings.LayerCollisions) return;
  for (int a = 0; a < engine::Layers::kMaxLayers; ++a) {
    // Starting at `a` visits each unordered pair once, a layer with itself included; three layers
    // would give 00, 01, 02, 11, 12 and 22. Everything must be off before the listed pairs are
    // switched on.
    for (int b = a; b < engine::Layers::kMaxLayers; ++b) physics.SetLayerCollision(a, b, false);
  }
  for (const auto& [a, b] : *settings.LayerCollisions) physics.SetLayerCollision(a, b, true);
}

// The fixed step is set even for a world without physics; only the collision pairs need the
// subsystem.
void ConfigureWorldPhysics(const Helper::SOReferenceSettings& settings, engine::World& world) {
  world.time().SetFixedDeltaTime(kFixedDeltaTime);
  if (auto* physics = world.GetSubsystem<engine::PhysicsWorld>()) ApplyLayerCollisions(settings, *physics);
}

namespace {

// Accepts 1 to `maximum`, both included. No fallback is offered, unlike the float reader below.
int ReadPositiveInt(const JsonNode& node, std::string_view key, int maximum) {
  const int value = node.GetInt(key);
  if (value < 1) node[key].Fail("must be at least 1");
  if (value > maximum) node[key].Fail(fmt::format("must be at most {}, found {}", maximum, value));
  return value;
}

// The fallback goes through the same limits as an authored value, so it must lie within 0 to
// `maximum`.
float ReadNonNegativeFloat(const JsonNode& node, std::string_view key, float fallback, float maximum) {
  const float value = node.GetFloatOr(key, fallback);
  if (value < 0.0f) node[key].Fail("must not be negative");
  if (value > maximum) node[key].Fail(fmt::format("must be at most {}, found {}", maximum, value));
  return value;
}

}  // namespace

Helper::SOReferenceSettings LoadRegistrySettings(const std::filesystem::path& file,
                                                 ContentReferences& references) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const JsonNode root(json, file.string());
  if (!root.raw().is_object()) root.Fail("expected an object");

  const JsonNode layers = root["CollisionLayers"];
  // Must run before any ReadLayerMask or ReadLayerCollisions call, since both look names up in
  // this table. Define reports a problem as text, and an empty text means success.
  if (const std::string problem = engine::Layers::Define(layers.AsStringList()); !problem.empty()) {
    layers.Fail(problem);
  }
  for (const std::string& name : engine::Layers::Names()) references.Define(ContentKind::Layer, name);

  Helper::SOReferenceSettings settings;
  settings.RecordPlayer = root.Has("RecordPlayer") && root.GetBool("RecordPlayer");
  settings.BotBuildTimeScale = root.GetFloatOr("BotBuildTimeScale", 1.0f);
  // Zero is refused as well, unlike the settings read by ReadNonNegativeFloat.
  if (settings.BotBuildTimeScale <= 0.0f) root["BotBuildTimeScale"].Fail("must be above 0");
  if (settings.BotBuildTimeScale > kMaxTimeScale) {
    root["BotBuildTimeScale"].Fail(
        fmt::format("must be at most {}, found {}", kMaxTimeScale, settings.BotBuildTimeScale));
  }
  settings.RecyclerLayer = ReadLayerMask(root["RecyclerLayer"], references);
  settings.GridCellLayer = ReadLayerMask(root["GridCellLayer"], references);
  settings.ShapeLayer = ReadLayerMask(root["ShapeLayer"], references);
  settings.GridUnlockLayer = ReadLayerMask(root["GridUnlockLayer"], references);
  // When the key is absent the optional stays empty, which ApplyLayerCollisions takes as leaving
  // the matrix alone.
  if (root.Has("LayerCollisions"))
    settings.LayerCollisions = ReadLayerCollisions(root["LayerCollisions"], references);
  settings.ShapesCount = ReadPositiveInt(root, "ShapesCount", kMaxHandSize);
  settings.MaxShapeMergeLevel = ReadPositiveInt(root, "MaxShapeMergeLevel", kMaxShapeMergeLevel);
  settings.DronSpawnRange = ReadNonNegativeFloat(root, "DronSpawnRange", 0.0f, kMaxWorldDistance);
  settings.ShapeSpawnScale = ReadNonNegativeFloat(root, "ShapeSpawnScale", 0.5f, kMaxSpawnScale);
  settings.ShapeSpawnScaleDuration =
      ReadNonNegativeFloat(root, "ShapeSpawnScaleDuration", 0.2f, kMaxEffectSeconds);
  settings.DroneFormationOffset = ReadNonNegativeFloat(root, "DroneFormationOffset", 0.2f, kMaxWorldDistance);
  settings.ShapeRerollCost = ReadPrice(root["ShapeRerollCost"]);
  settings.MaxBattleRounds = ReadPositiveInt(root, "MaxBattleRounds", kMaxBattleRounds);
  settings.PlayerXP = ReadExperienceCurve(root["PlayerXP"]);
  return settings;
}

// For callers without a reference collection of their own. The check comes after loading, once all
// layer names and their uses are recorded; the other overload leaves that check to its caller.
Helper::SOReferenceSettings LoadRegistrySettings(const std::filesystem::path& file) {
  ContentReferences references;
  Helper::SOReferenceSettings settings = LoadRegistrySettings(file, references);
  references.Check();
  return settings;
}

}  // namespace Kelvora::Content
