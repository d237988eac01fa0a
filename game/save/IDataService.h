#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/save/SaveFormat.h"

namespace engine {
class SettingsStore;
}

namespace Kelvora::SaveSystem {

// A load that failed on a file that exists: it cannot be read, does not decrypt, or does not
// hold a record. The message says why; the failure has already been logged.
class DataLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An operation that a service does not offer.
class NotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Turns records into files under the data folder and back, plain or AES-encrypted with the
// service's own key and IV (kept in the stored settings, made on first use).
//
// A save writes the whole file atomically: a crash leaves either the old file or the new one.
// Loads return nothing when the file does not exist and throw DataLoadError when it exists but
// cannot be used.
class IDataService {
 public:
  virtual ~IDataService() = default;
  IDataService(const IDataService&) = delete;
  IDataService& operator=(const IDataService&) = delete;

  // True when the file was written; failures are logged.
  template <typename T>
  requires PlainRecord<T> || DataAsset<T>
  bool SaveData(const std::string& RelativePath, const T& Data, bool Encrypted) {
    return SaveText(
        RelativePath,
        [&Data] {
          if constexpr (PlainRecord<T>) {
            return SaveFormat<T>::Write(Data);
          } else {
            return WriteAsset(Data);
          }
        },
        Encrypted);
  }

  template <PlainRecord T>
  std::optional<T> LoadData(const std::string& RelativePath, bool Encrypted) {
    return LoadWith<T>(
        RelativePath, [&] { return ReadRecordText(RelativePath, Encrypted); },
        [](std::string_view text) { return SaveFormat<T>::Read(text); });
  }

  template <DataAsset T>
  std::optional<T> LoadDataSO(const std::string& RelativePath, bool Encrypted) {
    return LoadWith<T>(
        RelativePath, [&] { return ReadAssetText(RelativePath, Encrypted); },
        [](std::string_view text) {
          T asset{};
          ReadAsset(text, asset);
          return asset;
        });
  }

  // The data folder's path with `RelativePath` appended as it is ("/user-data.json").
  std::filesystem::path FullPath(const std::string& RelativePath) const;

  // Base64 texts of the AES key and IV.
  const std::string& KEY() const { return key_; }
  const std::string& IV() const { return iv_; }

 protected:
  // Reads the key and IV under `keyName` and `ivName` from the stored settings; when there is no
  // key yet, makes both from the cryptographic random generator and saves the settings at once.
  // Throws engine::crypto::CryptoError when the generator fails.
  IDataService(engine::SettingsStore& settings, std::string_view keyName, std::string_view ivName,
               std::filesystem::path dataFolder);

  // The file's text (decrypted when `Encrypted`), or nothing when there is no file. Throws on
  // failure. Each service supports one of the two and throws NotImplementedError for the other.
  virtual std::optional<std::string> ReadRecordText(const std::string& RelativePath, bool Encrypted) = 0;
  virtual std::optional<std::string> ReadAssetText(const std::string& RelativePath, bool Encrypted) = 0;

  // The reading both services share.
  std::optional<std::string> ReadText(const std::filesystem::path& path, bool Encrypted) const;

 private:
  bool SaveText(const std::string& RelativePath, const std::function<std::string()>& serialize,
                bool Encrypted);
  [[noreturn]] void FailLoad(const std::string& RelativePath, const std::exception& error) const;

  template <typename T, typename ReadFn, typename ParseFn>
  std::optional<T> LoadWith(const std::string& RelativePath, ReadFn read, ParseFn parse) {
    try {
      std::optional<std::string> text = read();
      if (!text) return std::nullopt;
      return parse(*text);
    } catch (const NotImplementedError&) {
      throw;
    } catch (const std::exception& error) {
      FailLoad(RelativePath, error);
    }
  }

  std::string keyName_;
  std::string ivName_;
  std::string key_;
  std::string iv_;
  std::filesystem::path dataFolder_;
};

}  // namespace Kelvora::SaveSystem
