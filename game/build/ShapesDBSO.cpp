/*
 * Builds the shape templates once, in the constructor, and answers queries by walking them from
 * the front, so authored order decides which template is found first. The unlock query reads the
 * player record anew on each call.
 */
#include "game/build/ShapesDBSO.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "game/save/GameDataManager.h"

namespace Kelvora::Drovane {

// The definition member is declared before the prefab and so is initialised first: the name and
// the captured copy come from it, not from the moved-from parameter. The lambda owns its builder
// and definition and does not refer back to the template.
ShapeTemplate::ShapeTemplate(ShapeDefinition shapeDefinition, const ShapeBuilder& builder)
    : definition(std::move(shapeDefinition)),
      prefab(definition.DisplayName, [builder, copy = definition](engine::GameObject& root) -> ::Shape& {
        return builder(root, copy);
      }) {}

ShapesDBSO::ShapesDBSO(ShapeCatalogueSettings settings, std::vector<ShapeDefinition> definitions,
                       const ShapeBuilder& builder)
    : settings_(std::move(settings)) {
  for (ShapeDefinition& definition : definitions) shapes_.emplace_back(std::move(definition), builder);
}

const ShapeTemplate* ShapesDBSO::GetShape(int shapeID) const {
  for (const ShapeTemplate& shape : shapes_) {
    if (shape.ShapeID() == shapeID) return &shape;
  }
  return nullptr;
}

std::vector<int> ShapesDBSO::GetStartingModuleIds() const {
  std::vector<int> ids;
  // A negative size must leave before the cast below: -1 as size_t is the largest value, and the
  // minimum would then pick the whole catalogue.
  if (settings_.DeckSize < 0) return ids;
  // A DeckSize of 5 with 3 templates gives 3 ids.
  const std::size_t count = std::min(static_cast<std::size_t>(settings_.DeckSize), shapes_.size());
  ids.reserve(count);
  for (std::size_t i = 0; i < count; ++i) ids.push_back(shapes_[i].ShapeID());
  return ids;
}

DeckCatalogue ShapesDBSO::GetDeckCatalogue() const {
  DeckCatalogue catalogue;
  for (const ShapeTemplate& shape : shapes_) catalogue.ModuleIds.push_back(shape.ShapeID());
  catalogue.DeckSize = settings_.DeckSize;
  catalogue.DefaultUnlockedCount = settings_.DefaultUnlockedCount;
  catalogue.CardsRequiredForUpgrade = settings_.CardsRequiredForUpgrade;
  return catalogue;
}

const ShapeTemplate* ShapesDBSO::GetNewShapeToUnlock() const {
  const auto& unlocked = Pelliq::GameDataManager::GetInstance().PlayerData().UnlockedModules;
  if (shapes_.empty() || unlocked.size() >= shapes_.size()) return nullptr;
  for (const ShapeTemplate& shape : shapes_) {
    if (std::find(unlocked.begin(), unlocked.end(), shape.ShapeID()) == unlocked.end()) return &shape;
  }
  return nullptr;
}

}  // namespace Kelvora::Drovane
