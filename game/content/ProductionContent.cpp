/*
 * Turns the production JSON file into a ProductionContent, which holds the spawn settings and the
 * look of the card row. LoadProductionContent refuses fields it does not know, reads the settings
 * from the top level and hands the "card" object to ReadCardLook. Values are checked as they are
 * read, and a fault is raised on the node that caused it. Some limits come from values read
 * earlier, so the order of the reads matters.
 */
#include "game/content/ProductionContent.h"

#include <fmt/format.h>

#include "engine/render/CanvasMapping.h"
#include "engine/storage/JsonReader.h"
#include "game/content/ConfigLoader.h"
#include "game/core/ContentFields.h"

namespace Kelvora::Content {
namespace {

Drovane::UnitCardLook ReadCardLook(const JsonNode& node) {
  RejectUnknownFields(
      node, {"rowTop", "rowHeight", "spacing", "size", "iconSize", "nameSize", "countSize", "barHeight",
             "barSpacing", "face", "edge", "name", "count", "bar", "barTrack", "indicatorSize"});
  Drovane::UnitCardLook look;
  look.rowHeight = ReadNumber(node, "rowHeight", kMinCardSize, engine::kCanvasHeight);
  // The height has to be known first, because it limits the top: a row 200 high may start no lower
  // than 200 above the canvas' bottom edge, so the whole row stays on the canvas.
  look.rowTop = ReadNumber(node, "rowTop", 0.0f, engine::kCanvasHeight - look.rowHeight);
  look.spacing = ReadNumber(node, "spacing", 0.0f, engine::kCanvasWidth);
  const JsonNode size = node["size"];
  look.cardSize = ReadPoint(size);
  // A card narrower than a fingertip's reach would be missed.
  if (look.cardSize.x < kMinCardSize || look.cardSize.y < kMinCardSize)
    size.Fail(fmt::format("a card must be at least {} by {}", kMinCardSize, kMinCardSize));
  // Width is held against the canvas but height against the row. The row is at least kMinCardSize
  // high, so some card height passes both checks; a row of exactly 150 admits only cards 150 high.
  if (look.cardSize.x > engine::kCanvasWidth || look.cardSize.y > look.rowHeight)
    size.Fail(fmt::format("a card must fit the row: at most {} by {}", engine::kCanvasWidth, look.rowHeight));
  // The card's height is the upper limit for each size below, so it must have passed its own
  // checks by now.
  look.iconSize = ReadPositive(node, "iconSize", look.cardSize.y);
  look.nameSize = ReadPositive(node, "nameSize", look.cardSize.y);
  look.countSize = ReadPositive(node, "countSize", look.cardSize.y);
  look.barHeight = ReadPositive(node, "barHeight", look.cardSize.y);
  look.barSpacing = ReadNumber(node, "barSpacing", 0.0f, look.cardSize.y);
  look.face = ReadColour(node["face"]);
  look.edge = ReadColour(node["edge"]);
  look.name = ReadColour(node["name"]);
  look.count = ReadColour(node["count"]);
  look.bar = ReadColour(node["bar"]);
  look.barTrack = ReadColour(node["barTrack"]);
  look.indicatorSize = ReadPositive(node, "indicatorSize", look.cardSize.y);
  return look;
}

}  // namespace

ProductionContent LoadProductionContent(const std::filesystem::path& file) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const JsonNode root(json, file.string());
  RejectUnknownFields(root, {"autoSpawnUnits", "burstSpawn", "useAggregatedMaxPopCap", "SpawnDelay",
                             "maxCapOnlyCards", "indicatorMoveDuration", "card"});
  ProductionContent content;
  Drovane::ProductionSettings& settings = content.settings;
  settings.autoSpawnUnits = root.GetBool("autoSpawnUnits");
  settings.burstSpawn = root.GetBool("burstSpawn");
  // Allotted drones would wait in a queue that never runs, and count against their cap.
  if (settings.autoSpawnUnits && settings.burstSpawn)
    root["autoSpawnUnits"].Fail("cannot be true together with burstSpawn: the queue would never release");
  settings.useAggregatedMaxPopCap = root.GetBool("useAggregatedMaxPopCap");
  settings.SpawnDelay = ReadPositive(root, "SpawnDelay", kMaxProductionSeconds);
  settings.maxCapOnlyCards = root.GetBool("maxCapOnlyCards");
  // Zero is accepted here, while ReadPositive refuses it for SpawnDelay.
  settings.indicatorMoveDuration = ReadNumber(root, "indicatorMoveDuration", 0.0f, kMaxProductionSeconds);
  content.card = ReadCardLook(root["card"]);
  return content;
}

}  // namespace Kelvora::Content
