#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/meta/screens/StatLabelPair.h"

namespace Kelvora::Drovane {

struct ShapeTemplate;

// A module's stats at the player's meta level, one row a stat, by the module's kind.
class UpgradePanel : public engine::Component {
 public:
  using StatRow = std::pair<std::string, std::string>;

  // Authored: where the rows go (a layout group stacks them) and the row they are copied from.
  engine::Ref<engine::GameObject> statsContainer;
  std::shared_ptr<const engine::Prefab<StatLabelPair>> statRowTemplate;

  // Shows the rows of `shape` at the record's meta level; rows left from a longer display hide.
  void Init(const ShapeTemplate& shape);

  // The rows of a module at `metaLevel`: "Type", then those of its kind. Cooldowns are those of
  // a shape's first level, whatever the meta level.
  static std::vector<StatRow> StatRows(const ShapeTemplate& shape, int metaLevel);

  const ShapeTemplate* shape() const { return shape_; }
  int metaLevel() const { return metaLevel_; }
  const std::vector<engine::Ref<StatLabelPair>>& labelPairs() const { return labelPairs_; }

  void OnDisable() override;

 private:
  StatLabelPair* GetNewStatPair();

  const ShapeTemplate* shape_ = nullptr;
  int metaLevel_ = 0;
  std::vector<engine::Ref<StatLabelPair>> labelPairs_;
  std::size_t lastUsedPairIndex_ = 0;
};

}  // namespace Kelvora::Drovane
