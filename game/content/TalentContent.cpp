/*
 * Reads the talents into a catalogue whose slots line up with the talent types by position.
 * LoadTalents checks the root and the item count, then hands each item with its index to
 * ReadTalent, which reads the fields and records the icon as a sprite use. The first fault throws,
 * so a catalogue is returned only when it is whole, though icons recorded before the fault stay in
 * `references`.
 */
#include "game/content/TalentContent.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/JsonReader.h"
#include "game/content/ConfigLoader.h"

namespace Kelvora::Content {
namespace {

using engine::JsonNode;

constexpr std::size_t kTalentCount = 3;

// The name must be a known type and also the one whose enum value equals `position`: the item at
// index 2 must name type 2. A type listed twice fails too, since it can match one position at
// most.
TalentType ReadTalentType(const JsonNode& node, std::size_t position) {
  const std::string name = node.AsString();
  const std::optional<TalentType> type = Drovane::TalentTypeFromName(name);
  if (!type) {
    node.Fail("unknown talent type \"" + name + "\" (expected MOTHERSHIP_HP, DRONE_DAMAGE or DRONE_HP)");
  }
  // The record's lists are matched to the catalogue by position.
  const auto expected = static_cast<TalentType>(position);
  if (*type != expected) {
    node.Fail("expected " + std::string(Drovane::TalentTypeName(expected)) + " at position " +
              std::to_string(position) + ", found " + name);
  }
  return *type;
}

// Fails through the field's own node so that the error points at the field; `problem` lets the
// caller say what was expected there.
std::string ReadNonEmptyString(const JsonNode& node, std::string_view key, const char* problem) {
  const JsonNode field = node[key];
  std::string text = field.AsString();
  if (text.empty()) field.Fail(problem);
  return text;
}

Drovane::Talent ReadTalent(const JsonNode& item, std::size_t position, ContentReferences& references) {
  if (!item.raw().is_object()) item.Fail(std::string("expected an object, found ") + item.raw().type_name());
  Drovane::Talent talent;
  talent.Type = ReadTalentType(item["Type"], position);
  talent.DisplayName = ReadNonEmptyString(item, "DisplayName", "must not be empty");
  talent.DisplayDescription = item.GetString("DisplayDescription");
  talent.DisplayIcon = ReadNonEmptyString(item, "DisplayIcon", "must name a sprite");
  references.Use(ContentKind::Sprite, item["DisplayIcon"]);
  talent.isValuePercentage = item.GetBool("isValuePercentage");
  talent.Value = ReadDerivativeValue(item["Value"]);
  talent.Cost = ReadPrice(item["Cost"]);
  return talent;
}

}  // namespace

std::shared_ptr<Drovane::TalentsDB> LoadTalents(const std::filesystem::path& file,
                                                ContentReferences& references) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const JsonNode root(json, file.string());
  if (!root.raw().is_object()) root.Fail("expected an object");

  const JsonNode list = root["talents"];
  const std::vector<JsonNode> items = list.Items();
  // Tested before the loop, so the positions that ReadTalentType casts to TalentType run from 0 to
  // 2.
  if (items.size() != kTalentCount) {
    list.Fail("expected " + std::to_string(kTalentCount) + " talents, one per type, found " +
              std::to_string(items.size()));
  }
  auto catalogue = std::make_shared<Drovane::TalentsDB>();
  for (std::size_t i = 0; i < items.size(); ++i) {
    catalogue->Talents.push_back(std::make_shared<Drovane::Talent>(ReadTalent(items[i], i, references)));
  }
  return catalogue;
}

}  // namespace Kelvora::Content
