#pragma once

#include <filesystem>

#include "game/content/ContentReferences.h"
#include "game/content/PlayRecordContent.h"
#include "game/content/ShapeContent.h"
#include "game/content/ShipContent.h"
#include "game/core/SOReferenceProvider.h"

namespace Kelvora::Content {

// The registry's catalogues from the content folder `root`: the talents, the round progression,
// the match rewards (rewards.json), the damage carriers (weapons.json), the drones (drones.json) and the
// shapes drawn with the game's look. `sprites` are the atlas' sprite names, which the shapes' glyphs must be
// among. The layer table must be defined first (LoadRegistrySettings does it). `maxShapeLevel` is the highest
// merge level of a shape (MaxShapeMergeLevel), up to which the drones' curves are checked as well.
// The shape, weapon and drone ids are defined in `references`, the icons, glyphs and carrier
// sprites are uses of sprites there. Last come the play records (playrecords.json and records/),
// checked against the shapes, the drones and `enemyShip`'s grid, on which the opponent replays
// them; one with fewer than `maxBattleRounds` rounds is logged. The rules they were checked by go
// to `recordRules`, for the player's own recordings. Faults throw engine::ContentError.
Helper::SOReferenceCatalogues LoadCatalogues(const std::filesystem::path& root, int maxShapeLevel,
                                             const SpriteNames& sprites, ContentReferences& references,
                                             const ShipLayout& enemyShip, int maxBattleRounds,
                                             PlayRecordRules& recordRules);

}  // namespace Kelvora::Content
