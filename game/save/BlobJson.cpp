/*
 * Turns the user and local records into JSON text and back. One visitor function per record names
 * its fields and serves both directions, so a field added there is written and read alike. Writing
 * goes from ToJsonText to Encode; reading goes from FromJson, which parses with ParseObject and
 * starts from a default record, to Decode and DecodeScalar. A value that does not fit throws
 * BlobFormatError, so no partly filled record is returned.
 */
#include "game/save/BlobJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/JsonParse.h"
#include "game/save/FloatJson.h"

namespace Kelvora::SaveSystem {
namespace {

using Json = FloatJson;

constexpr std::size_t kCurrencyCount = 3;

// Blob is deduced const when writing and mutable when reading. The strings are the keys in the
// save file: after renaming one, an older file's value counts as an unknown key and the default
// stays. Keys are written in the order of these calls.
template <class Blob, class Visitor>
void VisitUserFields(Blob& blob, Visitor&& field) {
  field("BlobVersion", blob.BlobVersion);
  field("LastPlayerGameVersion", blob.LastPlayerGameVersion);
  field("UserName", blob.UserName);
  field("UserID", blob.UserID);
  field("CurrentLevelIndex", blob.CurrentLevelIndex);
  field("Currencies", blob.Currencies);
  field("LastLaunchEpochTime", blob.LastLaunchEpochTime);
  field("LastCloseEpochTime", blob.LastCloseEpochTime);
  field("PlayerDeck", blob.PlayerDeck);
  field("ModuleUpgradeCards", blob.ModuleUpgradeCards);
  field("ModuleMetaLevel", blob.ModuleMetaLevel);
  field("UnlockedModules", blob.UnlockedModules);
  field("CurrentXP", blob.CurrentXP);
  field("TargetXP", blob.TargetXP);
  field("XPLevel", blob.XPLevel);
  field("TalentLevels", blob.TalentLevels);
  field("TalentValues", blob.TalentValues);
  field("FTUEScreensShown", blob.FTUEScreensShown);
  field("CurrentBotLevelMod", blob.CurrentBotLevelMod);
  field("CurrentBotTier", blob.CurrentBotTier);
  field("CurrentBotName", blob.CurrentBotName);
  field("BattleCount", blob.BattleCount);
}

template <class Blob, class Visitor>
void VisitLocalFields(Blob& blob, Visitor&& field) {
  field("FirstLaunchInDevice", blob.FirstLaunchInDevice);
  field("EnableHapticFeedback", blob.EnableHapticFeedback);
  field("VolumeLevelMaster", blob.VolumeLevelMaster);
  field("VolumeLevelMusic", blob.VolumeLevelMusic);
  field("VolumeLevelSFX", blob.VolumeLevelSFX);
  field("GDPRShown", blob.GDPRShown);
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V>
struct IsMap<std::map<K, V>> : std::true_type {};

// How a value of type T is described in an error: one value, and several of them.
template <class T>
struct Kind;
// Kind has no general definition, so decoding a field of a type not listed here fails to compile.
template <>
struct Kind<bool> {
  static constexpr const char* one = "a boolean";
  static constexpr const char* many = "booleans";
};
template <>
struct Kind<std::uint32_t> {
  static constexpr const char* one = "an unsigned 32-bit integer";
  static constexpr const char* many = "unsigned 32-bit integers";
};
template <>
struct Kind<std::int32_t> {
  static constexpr const char* one = "a signed 32-bit integer";
  static constexpr const char* many = "signed 32-bit integers";
};
template <>
struct Kind<std::int64_t> {
  static constexpr const char* one = "a signed 64-bit integer";
  static constexpr const char* many = "signed 64-bit integers";
};
template <>
struct Kind<float> {
  static constexpr const char* one = "a number";
  static constexpr const char* many = "numbers";
};
template <>
struct Kind<std::string> {
  static constexpr const char* one = "a string";
  static constexpr const char* many = "strings";
};
template <>
struct Kind<ProgressionTier> {
  static constexpr const char* one = "a ProgressionTier value (0 to 3)";
  static constexpr const char* many = "ProgressionTier values (0 to 3)";
};
template <>
struct Kind<FTUEScreens> {
  static constexpr const char* one = "an FTUEScreens value (-1 to 4)";
  static constexpr const char* many = "FTUEScreens values (-1 to 4)";
};

// The wording follows the whole field's type: a vector of std::int64_t gives "an array of signed
// 64-bit integers", a lone one "a signed 64-bit integer".
template <class T>
std::string Expected() {
  if constexpr (IsVector<T>::value) {
    return fmt::format("an array of {}", Kind<typename T::value_type>::many);
  } else if constexpr (IsMap<T>::value) {
    return fmt::format("an object of {} by module id", Kind<typename T::mapped_type>::many);
  } else {
    return Kind<T>::one;
  }
}

// Tests only the two ends, so it relies on the enumerators having no gaps; a tier added past HARD
// must move this bound and the range in Kind's texts.
bool IsMember(ProgressionTier tier) {
  return tier >= ProgressionTier::Random && tier <= ProgressionTier::HARD;
}

bool IsMember(FTUEScreens screen) {
  return screen >= FTUEScreens::ANY && screen <= FTUEScreens::TALENT_UPGRADE;
}

// The replace handler keeps dump from throwing on invalid UTF-8, which would hide the error being
// reported. A text of 61 bytes becomes its first 60 and "...".
std::string Shown(const Json& value) {
  constexpr std::size_t kLongest = 60;
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return text;
}

[[noreturn]] void Fail(std::string_view field, std::string_view expected, std::string_view got) {
  throw BlobFormatError(fmt::format("{}: expected {}, got {}", field, expected, got));
}

// Elements are encoded under the field's own name, so an error inside a list names the field, not
// the position. A map key 7 becomes the string "7".
template <class T>
Json Encode(std::string_view field, const T& value) {
  if constexpr (IsVector<T>::value) {
    // Starting from an explicit array makes an empty list print as []; a default Json would print
    // null, which reading takes as "keep the default", not as "empty".
    Json array = Json::array();
    for (const auto& element : value) array.push_back(Encode(field, element));
    return array;
  } else if constexpr (IsMap<T>::value) {
    Json object = Json::object();
    for (const auto& [key, element] : value) object[std::to_string(key)] = Encode(field, element);
    return object;
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, float>) {
    // JSON has no form for these; writing null would leave a file that cannot be read back.
    if (!std::isfinite(value))
      throw BlobFormatError(fmt::format("{}: {} is not a finite number", field, value));
    return Json(value);
  } else {
    return Json(value);
  }
}

// Returns false, with out untouched, for anything but an integer that fits T. The unsigned test
// comes first because is_number_integer is also true for unsigned values, and those above the
// std::int64_t maximum would not survive the signed branch. With T as std::uint32_t, 4294967295
// passes, 4294967296 and -1 do not, and 1.0 is refused as a float.
template <class T>
bool DecodeInteger(const Json& value, T& out) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (!std::in_range<T>(number)) return false;
    out = static_cast<T>(number);
    return true;
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (!std::in_range<T>(number)) return false;
    out = static_cast<T>(number);
    return true;
  }
  return false;
}

// Decodes one element of a field; `Expected` names what the whole field should have been.
template <class Field, class T>
void DecodeScalar(std::string_view field, const Json& value, T& out) {
  bool ok = false;
  if constexpr (std::is_same_v<T, bool>) {
    ok = value.is_boolean();
    if (ok) out = value.get<bool>();
  } else if constexpr (std::is_same_v<T, float>) {
    ok = value.is_number();
    if (ok) out = value.get<float>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    ok = value.is_string();
    if (ok) out = value.get<std::string>();
  } else if constexpr (std::is_enum_v<T>) {
    // The number must fit the underlying type before the cast, or a large value could wrap round
    // to a valid enumerator; IsMember then refuses numbers that fit but name none.
    std::underlying_type_t<T> number{};
    ok = DecodeInteger(value, number) && IsMember(static_cast<T>(number));
    if (ok) out = static_cast<T>(number);
  } else {
    ok = DecodeInteger(value, out);
  }
  if (!ok) Fail(field, Expected<Field>(), Shown(value));
}

// Lists and maps are built in a local and moved into out at the end, so they replace the default's
// contents instead of adding to them, and a bad element leaves out as it was.
template <class T>
void Decode(std::string_view field, const Json& value, T& out) {
  if constexpr (IsVector<T>::value) {
    if (!value.is_array()) Fail(field, Expected<T>(), Shown(value));
    T decoded;
    decoded.reserve(value.size());
    for (const Json& element : value) DecodeScalar<T>(field, element, decoded.emplace_back());
    out = std::move(decoded);
  } else if constexpr (IsMap<T>::value) {
    if (!value.is_object()) Fail(field, Expected<T>(), Shown(value));
    T decoded;
    for (const auto& [key, element] : value.items()) {
      typename T::key_type id{};
      const auto* end = key.data() + key.size();
      const auto [stop, error] = std::from_chars(key.data(), end, id);
      // The whole key must be a decimal id: "12" passes, "12a" stops early at the a, "+12" does
      // not parse, and a number too large for the id type sets an error.
      if (key.empty() || error != std::errc() || stop != end) {
        Fail(field, Expected<T>(), fmt::format("the key \"{}\"", key));
      }
      // The keys "7" and "07" give the same id, so the later of the two overwrites the earlier.
      DecodeScalar<T>(field, element, decoded[id]);
    }
    out = std::move(decoded);
  } else {
    DecodeScalar<T>(field, value, out);
  }
}

// Strings and collections may be written as null (no object); they keep their defaults then.
template <class T>
constexpr bool kMayBeNull = IsVector<T>::value || IsMap<T>::value || std::is_same_v<T, std::string>;

// In the messages the record's name stands where a field's would. Text such as [] or 5 parses but
// is refused, so FromJson can rely on an object.
Json ParseObject(std::string_view record, std::string_view text) {
  Json root;
  try {
    // Bounded, since an error message writes the faulty value out, and that recurses.
    root = engine::ParseJson<Json>(text);
  } catch (const engine::JsonParseError& error) {
    throw BlobFormatError(fmt::format("{}: malformed JSON: {}", record, error.what()));
  }
  if (!root.is_object()) Fail(record, "a JSON object", Shown(root));
  return root;
}

template <class Blob, class Visit>
Blob FromJson(std::string_view record, std::string_view text, Visit visit) {
  const Json root = ParseObject(record, text);
  Blob blob;
  visit(blob, [&root](std::string_view field, auto& out) {
    const auto found = root.find(field);
    if (found == root.end()) return;
    // Null is passed over only for these types; a null number, boolean or enumeration goes on to
    // Decode and fails with "got null".
    if constexpr (kMayBeNull<std::remove_reference_t<decltype(out)>>) {
      if (found->is_null()) return;
    }
    Decode(field, *found, out);
  });
  return blob;
}

template <class Blob, class Visit>
std::string ToJsonText(const Blob& blob, Visit visit) {
  Json root = Json::object();
  visit(blob, [&root](const char* field, const auto& value) { root[field] = Encode(field, value); });
  // Text from code (not from a parsed file) may hold invalid UTF-8; a bad name must not stop a save.
  return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string ToJson(const UserDataBlob& blob) {
  return ToJsonText(blob, [](const UserDataBlob& b, auto&& field) { VisitUserFields(b, field); });
}

std::string ToJson(const LocalDataBlob& blob) {
  return ToJsonText(blob, [](const LocalDataBlob& b, auto&& field) { VisitLocalFields(b, field); });
}

UserDataBlob UserDataFromJson(std::string_view text) {
  UserDataBlob blob = FromJson<UserDataBlob>(
      "UserDataBlob", text, [](UserDataBlob& b, auto&& field) { VisitUserFields(b, field); });
  // Balances are indexed by currency type; a shorter or longer list would be read out of bounds.
  if (blob.Currencies.size() != kCurrencyCount) {
    // Two balances give "Currencies: expected an array of 3 signed 64-bit integers, got an array
    // of 2". The default list is checked too when the key is missing or null.
    Fail("Currencies", fmt::format("an array of {} signed 64-bit integers", kCurrencyCount),
         fmt::format("an array of {}", blob.Currencies.size()));
  }
  return blob;
}

// No field here has its element count checked, so the text {} gives a default record.
LocalDataBlob LocalDataFromJson(std::string_view text) {
  return FromJson<LocalDataBlob>("LocalDataBlob", text,
                                 [](LocalDataBlob& b, auto&& field) { VisitLocalFields(b, field); });
}

}  // namespace Kelvora::SaveSystem
