/*
 * Reads the authored currencies into checked entries and later copies those entries into a
 * CurrencyManager component. Loading stops at the first malformed field by throwing, so a caller
 * gets a complete list or none. Icon names are merely recorded as sprite uses, and whether the
 * sprites exist is settled by the reference check.
 */
#include "game/content/CurrencyContent.h"

#include <limits>
#include <memory>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/storage/JsonReader.h"
#include "game/meta/Currency.h"
#include "game/meta/CurrencyManager.h"

namespace Kelvora::Content {
namespace {

using engine::JsonNode;

CurrencyType ReadCurrencyType(const JsonNode& node) {
  const std::string name = node.AsString();
  const std::optional<CurrencyType> type = Pelliq::CurrencyTypeFromName(name);
  if (!type) {
    node.Fail("unknown currency type \"" + name +
              "\" (expected CURRENCY_COIN, CURRENCY_DICE or CURRENCY_GEMS)");
  }
  return *type;
}

// Works on the raw JSON value to cover the 64-bit range. A number written as 15.0 is stored as
// floating point and refused, even though its value is whole.
std::int64_t ReadStartingAmount(const JsonNode& node) {
  const nlohmann::json& raw = node.raw();
  if (!raw.is_number_integer()) node.Fail(std::string("expected a whole number, found ") + raw.type_name());
  // Must come before the signed conversion: 9223372036854775808 fits the unsigned type but would
  // turn negative as int64, and the message would then wrongly complain of a negative amount.
  if (raw.is_number_unsigned() &&
      raw.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    node.Fail("number out of range");
  }
  const auto amount = raw.get<std::int64_t>();
  if (amount < 0) node.Fail("must not be negative");
  if (amount > kMaxStartingAmount) node.Fail(fmt::format("must be at most {}", kMaxStartingAmount));
  return amount;
}

}  // namespace

CurrencyContent LoadCurrencyContent(const std::filesystem::path& file, ContentReferences& references) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const JsonNode root(json, file.string());
  if (!root.raw().is_object()) root.Fail("expected an object");

  CurrencyContent content;
  std::set<CurrencyType> seen;
  for (const JsonNode& item : root["currencies"].Items()) {
    if (!item.raw().is_object())
      item.Fail(std::string("expected an object, found ") + item.raw().type_name());
    CurrencyEntry entry;
    const JsonNode typeNode = item["type"];
    entry.Type = ReadCurrencyType(typeNode);
    // insert reports false when the type is already in the set, so the fault lands on the later of
    // the two entries.
    if (!seen.insert(entry.Type).second) {
      typeNode.Fail("currency type " + std::string(Pelliq::CurrencyTypeName(entry.Type)) + " listed twice");
    }
    entry.StartingAmount = ReadStartingAmount(item["startingAmount"]);
    const JsonNode iconNode = item["icon"];
    entry.Icon = iconNode.AsString();
    if (entry.Icon.empty()) iconNode.Fail("must name a sprite");
    references.Use(ContentKind::Sprite, iconNode);
    content.Currencies.push_back(std::move(entry));
  }
  return content;
}

// Each entry feeds the currency list and two maps under the same type. This relies on types being
// unique, as LoadCurrencyContent ensures: a repeated type would add a second Currency while the
// maps kept the last entry's values.
Pelliq::CurrencyManager& AddCurrencyManager(engine::GameObject& object, const CurrencyContent& content) {
  auto& registry = object.AddComponent<Pelliq::CurrencyManager>();
  for (const CurrencyEntry& entry : content.Currencies) {
    registry.currencies.push_back(std::make_shared<Pelliq::Currency>(entry.Type));
    registry.startingCurrencyMap[entry.Type] = entry.StartingAmount;
    registry.CurrencyIconMap[entry.Type] = entry.Icon;
  }
  return registry;
}

}  // namespace Kelvora::Content
