#pragma once

#include <filesystem>
#include <memory>

#include "game/content/CurrencyContent.h"
#include "game/content/MenuContent.h"
#include "game/content/PlayRecordContent.h"
#include "game/content/ProductionContent.h"
#include "game/content/ShipContent.h"
#include "game/content/TutorialContent.h"
#include "game/core/SOReferenceProvider.h"
#include "game/match/MatchSettings.h"
#include "game/production/EnemyWavesConfig.h"

namespace Kelvora::Content {

// What the scene builders take from the content: the two motherships, the match's settings, the
// enemy's scripted waves and the menu's timings. Read at boot with the rest and kept by the registry, so that
// a scene is built from checked values and never reads a file itself.
struct SceneContent {
  ShipContent ships;
  MatchSettings match;
  // For an EnemySpawner; its templates are the registry's drone catalogue's.
  std::shared_ptr<const Drovane::EnemyWavesConfig> enemyWaves;
  // The player's unit production and its card row.
  ProductionContent production;
  MenuContent menu;
  TutorialContent tutorial;
  // What a recorded game is checked against: the player's own recordings are read at match start.
  PlayRecordRules recordRules;
};

// Every file of the content folder, read and checked.
struct GameContent {
  Helper::SOReferenceSettings settings;
  Helper::SOReferenceCatalogues catalogues;
  CurrencyContent currencies;
  std::shared_ptr<const SceneContent> scenes;
};

// Reads every file of the content folder `root` (config.json first: it defines the layer table the
// others rely on; then currencies.json, sprites.json, talents.json, progression.json, rewards.json,
// weapons.json, drones.json, shapes.json, ships.json, match.json, production.json, waves.json,
// menu.json, tutorial.json and fakenames.txt),
// then checks that every id the files use is defined. A fault in a file throws
// engine::ContentError naming the file and the JSON path, before any later file is read; the
// undefined ids are reported all at once, as ReferenceErrors.
GameContent LoadGameContent(const std::filesystem::path& root);

}  // namespace Kelvora::Content
