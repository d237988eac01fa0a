/*
 * Moves text between records and files, optionally through AES-128 in CBC mode, with a key and IV
 * that the constructor loads or creates. The templates in the header supply the conversion:
 * SaveText calls the serializer, encrypts and writes, while ReadText reads and decrypts before the
 * caller parses. Saving reports failure by its return value; loading reports it by an exception,
 * which FailLoad logs and rethrows as DataLoadError.
 */
#include "game/save/IDataService.h"

#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/ContentFiles.h"
#include "engine/storage/Crypto.h"
#include "engine/storage/SettingsStore.h"

namespace Kelvora::SaveSystem {
namespace {

namespace crypto = engine::crypto;

// The encrypted form holds 7-bit text: every character outside ASCII becomes one '?'.
std::string ToAscii(std::string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // For example "aéb" holds the bytes 61 C3 A9 62: C3 is a lead byte and gives '?', A9 is a
    // continuation byte and gives nothing, so the result is "a?b".
    if (byte < 0x80) {
      ascii.push_back(c);
    } else if ((byte & 0xC0) != 0x80) {
      ascii.push_back('?');  // the lead byte of a multi-byte character; its continuation bytes are dropped
    }
  }
  return ascii;
}

// Adds the setting's name to the error, since the decoder sees only the text and cannot tell the
// key from the IV.
crypto::Bytes DecodeSetting(const std::string& text, std::string_view name) {
  try {
    return crypto::Base64Decode(text);
  } catch (const crypto::CryptoError& error) {
    throw crypto::CryptoError(fmt::format("the stored setting {} is unusable: {}", name, error.what()));
  }
}

}  // namespace

IDataService::IDataService(engine::SettingsStore& settings, std::string_view keyName, std::string_view ivName,
                           std::filesystem::path dataFolder)
    : keyName_(keyName), ivName_(ivName), dataFolder_(std::move(dataFolder)) {
  key_ = settings.GetString(keyName, "");
  iv_ = settings.GetString(ivName, "");
  if (!key_.empty()) return;

  const crypto::Bytes key = crypto::RandomBytes(crypto::kAes128KeySize);
  const crypto::Bytes iv = crypto::RandomBytes(crypto::kAesBlockSize);
  key_ = crypto::Base64Encode(key);
  iv_ = crypto::Base64Encode(iv);
  settings.SetString(keyName, key_);
  settings.SetString(ivName, iv_);
  // Stored before this service can encrypt anything, because a file written under a key that was
  // then lost could not be decrypted by a later run.
  settings.Save();
}

std::filesystem::path IDataService::FullPath(const std::string& RelativePath) const {
  // Joined as strings because operator/ treats a right side with a leading slash as a path from
  // the root: "/data" and "/user-data.json" must give "/data/user-data.json", not
  // "/user-data.json".
  return std::filesystem::path(dataFolder_.string() + RelativePath);
}

bool IDataService::SaveText(const std::string& RelativePath, const std::function<std::string()>& serialize,
                            bool Encrypted) {
  const std::filesystem::path path = FullPath(RelativePath);
  try {
    std::error_code error;
    // The test only chooses the log message; with the error code given, a failed test does not
    // throw and counts as a first write.
    if (std::filesystem::exists(path, error)) {
      engine::Log::Info("Data exists. Deleting old file and writing a new one!");
    } else {
      engine::Log::Info("Writing file for the first time!");
    }
    // Runs inside the try and before the file is touched, so a record that cannot be serialized is
    // logged, returns false and leaves the old file alone.
    std::string contents = serialize();
    if (Encrypted) {
      const crypto::Bytes cipher = crypto::Aes128CbcEncrypt(ToAscii(contents), DecodeSetting(key_, keyName_),
                                                            DecodeSetting(iv_, ivName_));
      contents.assign(cipher.begin(), cipher.end());
    }
    // The old file is replaced only once the new one is safely on disk.
    const engine::FileWriteResult written = engine::AtomicWriteFile(path, contents);
    if (!written) throw std::runtime_error(written.error);
    return true;
  } catch (const std::exception& error) {
    engine::Log::Error("Unable to save data due to: {} (while writing {})", error.what(), path.string());
    return false;
  }
}

std::optional<std::string> IDataService::ReadText(const std::filesystem::path& path, bool Encrypted) const {
  engine::FileReadResult contents = engine::ReadRegularFile(path, engine::kMaxPlayerFileBytes);
  // Tested before the general failure, so that a missing file means "no record yet" to the caller
  // and not an error.
  if (contents.missing) return std::nullopt;
  if (!contents) throw std::runtime_error(fmt::format("the file cannot be read: {}", contents.error));
  if (!Encrypted) return std::move(contents.text);

  const crypto::Bytes cipher(contents.text.begin(), contents.text.end());
  std::string text =
      crypto::Aes128CbcDecrypt(cipher, DecodeSetting(key_, keyName_), DecodeSetting(iv_, ivName_));
  // The record itself stays out of the log: only its size is shown.
  engine::Log::Info("Decrypted result (if the following is not legible, probably wrong key or iv): {} bytes",
                    text.size());
  return text;
}

void IDataService::FailLoad(const std::string& RelativePath, const std::exception& error) const {
  const std::string path = FullPath(RelativePath).string();
  engine::Log::Error("Failed to load data due to: {} (while reading {})", error.what(), path);
  throw DataLoadError(fmt::format("{}: {}", path, error.what()));
}

}  // namespace Kelvora::SaveSystem
