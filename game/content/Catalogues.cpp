#include "game/content/Catalogues.h"

#include <memory>
#include <string>

#include "game/build/ShapeFactory.h"
#include "game/content/DroneContent.h"
#include "game/content/PlayRecordContent.h"
#include "game/content/ProgressionContent.h"
#include "game/content/RewardsContent.h"
#include "game/content/TalentContent.h"
#include "game/content/WeaponContent.h"

namespace Kelvora::Content {

Helper::SOReferenceCatalogues LoadCatalogues(const std::filesystem::path& root, int maxShapeLevel,
                                             const SpriteNames& sprites, ContentReferences& references,
                                             const ShipLayout& enemyShip, int maxBattleRounds,
                                             PlayRecordRules& recordRules) {
  Helper::SOReferenceCatalogues catalogues;
  catalogues.TalentsDB = LoadTalents(root / "talents.json", references);
  catalogues.ProgressionDB = LoadProgression(root / "progression.json");
  catalogues.RewardsData = LoadRewards(root / "rewards.json");
  // Before the drones and shapes, whose weapons fire these carriers.
  const std::shared_ptr<Drovane::WeaponsDB> weapons = LoadWeapons(root / "weapons.json", references);
  catalogues.WeaponsDB = weapons;
  // Before the shapes, whose unit modules make these drones.
  catalogues.DronesDB = LoadDroneCatalogue(root / "drones.json", maxShapeLevel, weapons, references);
  const std::filesystem::path shapes = root / "shapes.json";
  catalogues.ShapesDB = LoadShapeCatalogue(
      shapes, sprites, maxShapeLevel, Drovane::MakeShapeBuilder(Drovane::DefaultShapeLook()), &references);
  // The catalogue keeps the authored order, so a template's place in it is its place in the file.
  int index = 0;
  for (const Drovane::ShapeTemplate& shape : catalogues.ShapesDB->GetAllShapes()) {
    references.Define(ContentKind::Shape, shape.ShapeID());
    const std::string at = "/shapes/" + std::to_string(index++);
    references.Use(ContentKind::Sprite, shape.definition.glyph, shapes.string(), at + "/glyph");
  }
  // Last: a record names shapes and drones.
  recordRules = MakePlayRecordRules(*catalogues.ShapesDB.get(), *catalogues.DronesDB.get(), maxShapeLevel,
                                    enemyShip, maxBattleRounds);
  catalogues.PlayRecordsDB = LoadPlayRecords(root, recordRules);
  return catalogues;
}

}  // namespace Kelvora::Content
