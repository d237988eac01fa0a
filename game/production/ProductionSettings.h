#pragma once

namespace Kelvora::Drovane {

// How the player's unit production hands out drones, as authored in content/production.json.
struct ProductionSettings {
  // Allotted drones go straight to the release queue instead of onto their card.
  bool autoSpawnUnits = false;
  // A tap on a card releases its waiting drones as one formation; the queue does not run.
  bool burstSpawn = true;
  // Several unit modules of one drone type add their caps; otherwise the largest counts.
  bool useAggregatedMaxPopCap = true;
  // Seconds between two drones released by the queue.
  float SpawnDelay = 0.125f;
  // The cap counts the drones waiting on cards only; otherwise also those alive in the field.
  bool maxCapOnlyCards = true;
  // Seconds an allotment's indicator flies from its module to the card.
  float indicatorMoveDuration = 0.4f;
};

}  // namespace Kelvora::Drovane
