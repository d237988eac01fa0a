#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonParse.h"
#include "game/save/BlobJson.h"

namespace Kelvora::SaveSystem {

// How a plain record becomes save-file text and back. Specialised for each record type.
template <typename T>
struct SaveFormat;

template <>
struct SaveFormat<UserDataBlob> {
  static std::string Write(const UserDataBlob& record) { return ToJson(record); }
  static UserDataBlob Read(std::string_view text) { return UserDataFromJson(text); }
};

template <>
struct SaveFormat<LocalDataBlob> {
  static std::string Write(const LocalDataBlob& record) { return ToJson(record); }
  static LocalDataBlob Read(std::string_view text) { return LocalDataFromJson(text); }
};

template <typename T>
concept PlainRecord = requires(const T& record, std::string_view text) {
  { SaveFormat<T>::Write(record) } -> std::same_as<std::string>;
  { SaveFormat<T>::Read(text) } -> std::same_as<T>;
};

// The JSON of data assets: nlohmann's own, so the library's conversion macros work for them.
using AssetJson = nlohmann::json;

// A data asset is any authored content type with a JSON conversion (to_json / from_json found by
// argument-dependent lookup, for instance through NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE).
template <typename T>
concept DataAsset =
    !PlainRecord<T> && std::default_initializable<T> && requires(const T& asset, AssetJson json, T& target) {
  AssetJson(asset);
  json.get_to(target);
};

// Text of a data asset and back; reading overwrites `target` as far as the asset's from_json goes.
template <DataAsset T>
std::string WriteAsset(const T& asset) {
  return AssetJson(asset).dump();
}
template <DataAsset T>
void ReadAsset(std::string_view text, T& target) {
  engine::ParseJson<AssetJson>(text).get_to(target);
}

}  // namespace Kelvora::SaveSystem
