#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/build/Shape.h"
#include "game/build/ShapeDefinition.h"
#include "game/meta/ModuleDeck.h"

namespace Kelvora::Drovane {

// Fills a fresh object with a shape of the given type and returns its Shape. The catalogue does
// not know how shapes are drawn; the scene that loads it decides (see ShapeFactory).
using ShapeBuilder = std::function<::Shape&(engine::GameObject& root, const ShapeDefinition& definition)>;

// One shape type: its authored definition and the template that makes copies of it.
struct ShapeTemplate {
  ShapeTemplate(ShapeDefinition shapeDefinition, const ShapeBuilder& builder);

  int ShapeID() const { return definition.ShapeID; }

  ShapeDefinition definition;
  engine::Prefab<::Shape> prefab;
};

// The catalogue's sizes, as authored next to the shapes.
struct ShapeCatalogueSettings {
  // Modules in the player's deck; -1: no separate deck, the player plays every unlocked module.
  int DeckSize = 5;
  // Templates, from the front of the list, unlocked for a new player.
  int DefaultUnlockedCount = 5;
  // Upgrade cards needed per module meta level, indexed by the current meta level.
  std::vector<int> CardsRequiredForUpgrade;
};

// The authored catalogue of every shape type, and so of every module type: a shape id is a
// module id. The order of the templates is meaningful: a new player's deck is the front of the
// list, and modules unlock in list order. Reached through the configuration registry.
class ShapesDBSO {
 public:
  ShapesDBSO(ShapeCatalogueSettings settings, std::vector<ShapeDefinition> definitions,
             const ShapeBuilder& builder);
  ShapesDBSO(const ShapesDBSO&) = delete;
  ShapesDBSO& operator=(const ShapesDBSO&) = delete;

  // The registry's loading step calls it; there is nothing to prepare.
  void Init() {}

  // The first template carrying `shapeID`, or null.
  const ShapeTemplate* GetShape(int shapeID) const;
  // Every template, in catalogue order; the addresses stay valid as long as the catalogue.
  const std::deque<ShapeTemplate>& GetAllShapes() const { return shapes_; }
  // The ids of the first DeckSize templates, in order: the deck of a record without one. Empty
  // when DeckSize is -1.
  std::vector<int> GetStartingModuleIds() const;
  // The next module to grant as a new unlock against the player record's UnlockedModules: the
  // first template, in catalogue order, not yet unlocked. Null when the record unlocks as many
  // modules as there are templates (or more), or when everything is unlocked.
  const ShapeTemplate* GetNewShapeToUnlock() const;
  // What the deck's rules read of the catalogue.
  DeckCatalogue GetDeckCatalogue() const;

  int DeckSize() const { return settings_.DeckSize; }
  int DefaultUnlockedCount() const { return settings_.DefaultUnlockedCount; }
  // The highest meta level a module can reach.
  int MaxMetaLevel() const { return static_cast<int>(settings_.CardsRequiredForUpgrade.size()); }
  int ShapesCount() const { return static_cast<int>(shapes_.size()); }
  const std::vector<int>& CardsRequiredForUpgrade() const { return settings_.CardsRequiredForUpgrade; }

 private:
  ShapeCatalogueSettings settings_;
  // A deque: templates are neither copied nor moved, since a prefab's address is its identity.
  std::deque<ShapeTemplate> shapes_;
};

}  // namespace Kelvora::Drovane
