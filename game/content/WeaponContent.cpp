/*
 * Reads the three carrier lists into definitions and moves them into one WeaponsDB. LoadWeapons
 * runs Reader::ForEach once per list; it checks the id, defines the weapon in the references,
 * reads the shared look and then calls the list's lambda for the fields of that kind. One Reader
 * serves all three lists, because it remembers the ids seen so far. UseCarrier is the other side:
 * it records uses under the key that ForEach defines. A throw partway leaves the earlier entries
 * in the references.
 */
#include "game/content/WeaponContent.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SynthClips.h"
#include "game/combat/CarrierRules.h"
#include "game/content/ConfigLoader.h"
#include "game/core/ContentFields.h"

namespace Kelvora::Content {
namespace {

using Drovane::CarrierKind;
using Drovane::CarrierLook;
using engine::JsonNode;

constexpr int kDefaultOrder = 25;

// ForEach and UseCarrier both build their keys here; if the two differed, a use would never meet
// its definition.
std::string WeaponId(CarrierKind kind, std::string_view id) {
  return fmt::format("{}:{}", Drovane::CarrierKindName(kind), id);
}

// The game's sounds by name, with their lengths (the silent stand-ins carry the real lengths).
const engine::ClipLibrary& GameSounds() {
  // Filled on the first call and kept for the rest of the run, so later lookups do not rebuild it.
  static const engine::ClipLibrary library = [] {
    engine::ClipLibrary clips;
    engine::AddSilentClips(clips);
    return clips;
  }();
  return library;
}

// A clip name, or empty when the field is absent; the length of the clip goes to `seconds`.
std::string ReadSound(const JsonNode& node, std::string_view key, float& seconds) {
  // Cleared first, so an absent field leaves 0 and makes no demand on the hit effect's delay in
  // ReadLook.
  seconds = 0.0f;
  if (!node.Has(key)) return {};
  const JsonNode field = node[key];
  std::string name = field.AsString();
  const auto clip = GameSounds().Find(name);
  if (!clip) {
    std::string known;
    for (const std::string& each : GameSounds().Names()) known += (known.empty() ? "" : ", ") + each;
    field.Fail(fmt::format("no sound is called \"{}\" (the game's sounds: {})", name, known));
  }
  seconds = clip->lengthSeconds();
  return name;
}

// Absent optional numbers keep the defaults of CarrierLook, except `order`, which falls back to
// kDefaultOrder. The despawn delay is tested after the burst and the hit sound are read, as it
// depends on both.
CarrierLook ReadLook(const JsonNode& item, ContentReferences& references) {
  CarrierLook look;
  const JsonNode sprite = item["sprite"];
  look.sprite = sprite.AsString();
  if (look.sprite.empty()) sprite.Fail("must name a sprite");
  references.Use(ContentKind::Sprite, sprite);
  look.color = ReadColour(item["color"]);
  look.size = ReadPositive(item, "size", kMaxCarrierSize);
  look.colliderRadius = ReadPositive(item, "radius", kMaxCarrierSize);
  look.order = item.Has("order") ? item.GetInt("order") : kDefaultOrder;
  if (item.Has("trail")) {
    const JsonNode trail = item["trail"];
    look.trailTime = ReadNumber(trail, "time", 0.0f, kMaxCarrierSeconds);
    look.trailWidth = ReadNumber(trail, "width", 0.0f, kMaxCarrierSize);
  }
  float fireSeconds = 0.0f;
  float hitSeconds = 0.0f;
  look.fireSound = ReadSound(item, "fireSound", fireSeconds);
  look.hitSound = ReadSound(item, "hitSound", hitSeconds);
  if (item.Has("hitBurst")) {
    const JsonNode burst = item["hitBurst"];
    look.hitBurstDuration = ReadPositive(burst, "duration", kMaxCarrierSeconds);
    look.hitBurstRadius = ReadPositive(burst, "radius", kMaxCarrierSize);
    look.hitBurstSparks = ReadInt(burst, "sparks", 0, kMaxHitSparks);
  }
  if (item.Has("fxDespawnDelay"))
    look.fxDespawnDelay = ReadPositive(item, "fxDespawnDelay", kMaxCarrierSeconds);
  // The effect goes back to its pool after the delay, which would cut its burst or its sound short.
  const float needed = std::max(look.hitBurstDuration, hitSeconds);
  // A burst of 0.5 s with a hit sound of 0.4 s needs 0.5 s, so a delay of 0.3 s fails. The error
  // names the delay field if the file has one, and otherwise the whole item, since the default was
  // then too short and there is no field to point at.
  if (look.fxDespawnDelay < needed) {
    (item.Has("fxDespawnDelay") ? item["fxDespawnDelay"] : item)
        .Fail(fmt::format("the hit effect stays {} s, shorter than its burst and sound ({} s)",
                          look.fxDespawnDelay, needed));
  }
  if (item.Has("prewarm")) look.prewarm = ReadInt(item, "prewarm", 0, kMaxPrewarm);
  return look;
}

// Holds plain references to the root node and the content references, so both must outlive it.
class Reader {
 public:
  Reader(const JsonNode& root, ContentReferences& references) : root_(root), references_(references) {}

  // The items of the list `key`, each an object with an id not used before in the file.
  template <class Read>
  void ForEach(std::string_view key, CarrierKind kind, Read read) {
    for (const JsonNode& item : root_[key].Items()) {
      ExpectObject(item);
      const std::string id = ReadNonEmptyString(item, "id");
      // The set spans all the lists: an id taken by a projectile cannot return as a wave, even
      // though their "<kind>:<id>" keys would differ.
      if (!ids_.insert(id).second) item["id"].Fail("the id \"" + id + "\" is used twice in the file");
      references_.Define(ContentKind::Weapon, WeaponId(kind, id));
      read(item, id, ReadLook(item, references_));
    }
  }

 private:
  const JsonNode& root_;
  ContentReferences& references_;
  std::set<std::string> ids_;
};

}  // namespace

std::shared_ptr<Drovane::WeaponsDB> LoadWeapons(const std::filesystem::path& file,
                                                ContentReferences& references) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const JsonNode root(json, file.string());
  if (!root.raw().is_object()) root.Fail("expected an object");
  Reader reader(root, references);

  std::vector<Drovane::ProjectileDefinition> projectiles;
  reader.ForEach("projectiles", CarrierKind::Projectile,
                 [&](const JsonNode& item, const std::string& id, CarrierLook look) {
                   // The reference stays valid only until the vector grows again, so this element
                   // is filled completely before the next item is added.
                   Drovane::ProjectileDefinition& projectile = projectiles.emplace_back();
                   projectile.id = id;
                   projectile.look = std::move(look);
                   projectile.Speed = ReadPositive(item, "Speed", kMaxCarrierSpeed);
                   projectile.LifeTime = ReadPositive(item, "LifeTime", kMaxCarrierLife);
                   projectile.OnlyDamageTarget = item.GetBool("OnlyDamageTarget");
                 });

  std::vector<Drovane::MissileDefinition> missiles;
  reader.ForEach(
      "missiles", CarrierKind::Missile, [&](const JsonNode& item, const std::string& id, CarrierLook look) {
        Drovane::MissileDefinition& missile = missiles.emplace_back();
        missile.id = id;
        missile.look = std::move(look);
        missile.pushoutDuration = ReadNumber(item, "pushoutDuration", 0.0f, kMaxCarrierSeconds);
        missile.pushoutSpeed = ReadNumber(item, "pushoutSpeed", 0.0f, kMaxCarrierSpeed);
        missile.delayAfterPushout = ReadNumber(item, "delayAfterPushout", 0.0f, kMaxCarrierSeconds);
        missile.lifeTime = ReadPositive(item, "lifeTime", kMaxCarrierLife);
        missile.speed = ReadNumber(item, "speed", 0.0f, kMaxCarrierSpeed);
        missile.acceleration = ReadNumber(item, "acceleration", 0.0f, kMaxCarrierSpeed);
        missile.rotationSpeed = ReadNumber(item, "rotationSpeed", 0.0f, kMaxTurnRate);
        missile.onlyDamageTarget = item.GetBool("onlyDamageTarget");
        // The speed grows through the whole chase; at its end it must still be seen by every step.
        const float topSpeed =
            missile.speed + missile.acceleration * missile.lifeTime / Drovane::Gameplay::kNominalFrame;
        // lifeTime / kNominalFrame is the number of nominal frames in the chase, and
        // `acceleration` is the speed gained in each. If a frame were 1/60 s, 2.5 s would make 150
        // frames, and a speed of 3 gaining 0.08 a frame would end at 3 + 12 = 15, within the limit
        // of 30. Fields that each pass their own bound can still fail together here.
        if (topSpeed > kMaxCarrierSpeed) {
          item["acceleration"].Fail(
              fmt::format("the missile would reach {} units a second by the end of its chase, "
                          "more than {}",
                          topSpeed, kMaxCarrierSpeed));
        }
      });

  std::vector<Drovane::WaveDefinition> waves;
  // A wave has no fields beyond its id and look, so the item itself goes unused.
  reader.ForEach("waves", CarrierKind::Wave, [&](const JsonNode&, const std::string& id, CarrierLook look) {
    Drovane::WaveDefinition& wave = waves.emplace_back();
    wave.id = id;
    wave.look = std::move(look);
  });

  return std::make_shared<Drovane::WeaponsDB>(std::move(projectiles), std::move(missiles), std::move(waves));
}

// The kind is part of the key, so a projectile's id given where a missile is due yields a key that
// no carrier defines. File and path are passed along because the key is not the node's own text.
void UseCarrier(ContentReferences& references, CarrierKind kind, const engine::JsonNode& where) {
  references.Use(ContentKind::Weapon, WeaponId(kind, where.AsString()), where.file(), where.path());
}

}  // namespace Kelvora::Content
