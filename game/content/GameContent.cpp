#include "game/content/GameContent.h"

#include "engine/render/SpriteDefinition.h"
#include "game/content/Catalogues.h"
#include "game/content/ConfigLoader.h"
#include "game/content/ContentReferences.h"
#include "game/content/MatchContent.h"
#include "game/content/NameContent.h"
#include "game/content/WaveContent.h"

namespace Kelvora::Content {

GameContent LoadGameContent(const std::filesystem::path& root) {
  ContentReferences references;
  GameContent content;
  content.settings = LoadRegistrySettings(root / "config.json", references);
  content.currencies = LoadCurrencyContent(root / "currencies.json", references);
  SpriteNames sprites;
  for (const engine::SpriteDefinition& sprite : engine::LoadSpriteDefinitions(root / "sprites.json")) {
    references.Define(ContentKind::Sprite, sprite.name);
    sprites.insert(sprite.name);
  }
  auto scenes = std::make_shared<SceneContent>();
  // Before the catalogues: the play records are checked against the enemy's grid.
  scenes->ships = LoadShipContent(root / "ships.json");
  content.catalogues =
      LoadCatalogues(root, content.settings.MaxShapeMergeLevel, sprites, references, scenes->ships.enemy,
                     content.settings.MaxBattleRounds, scenes->recordRules);
  scenes->match = LoadMatchSettings(root / "match.json");
  scenes->production = LoadProductionContent(root / "production.json");
  scenes->enemyWaves = LoadEnemyWaves(root / "waves.json", *content.catalogues.DronesDB.get(), references);
  scenes->menu = LoadMenuContent(root / "menu.json");
  scenes->tutorial = LoadTutorialContent(root / "tutorial.json");
  content.scenes = std::move(scenes);
  // The registry's loading step reads the names again through its name reader; this refuses a
  // bad list before the boot goes any further.
  LoadOpponentNames(root / "fakenames.txt");
  references.Check();
  return content;
}

}  // namespace Kelvora::Content
