#include "game/content/Catalogues.h"

#include "engine/render/SpriteDefinition.h"
#include "engine/storage/ContentFiles.h"
#include "game/build/ShapeFactory.h"
#include "game/content/ProgressionContent.h"
#include "game/content/ShapeContent.h"
#include "game/content/TalentContent.h"

namespace Kelvora::Content {

Helper::SOReferenceCatalogues LoadCatalogues(int maxShapeLevel) {
  const std::filesystem::path root = engine::ContentRoot();
  Helper::SOReferenceCatalogues catalogues;
  catalogues.TalentsDB = LoadTalents(root / "talents.json");
  catalogues.ProgressionDB = LoadProgression(root / "progression.json");
  SpriteNames sprites;
  for (const engine::SpriteDefinition& sprite : engine::LoadSpriteDefinitions(root / "sprites.json")) {
    sprites.insert(sprite.name);
  }
  catalogues.ShapesDB = LoadShapeCatalogue(root / "shapes.json", sprites, maxShapeLevel,
                                           Drovane::MakeShapeBuilder(Drovane::DefaultShapeLook()));
  return catalogues;
}

}  // namespace Kelvora::Content
