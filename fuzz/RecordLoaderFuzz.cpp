// Feeds arbitrary save files to the player data step: plain text, text encrypted under the
// stored key (so the decrypted bytes reach the record reader), and raw bytes read as ciphertext,
// each also as a file made longer than the size cap (zero bytes appended, sparse, so it costs no
// time). Whatever the file holds, the step must complete with a record installed and a save file
// on disk that loads; anything else aborts.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/storage/ContentFiles.h"
#include "engine/storage/Crypto.h"
#include "engine/storage/SettingsStore.h"
#include "game/save/GameDataManager.h"
#include "game/save/JsonDataService.h"
#include "game/save/PlayerDataService.h"
#include "game/save/ScriptableSaveService.h"
#include "game/save/UserDataManager.h"

namespace {

using Kelvora::SaveSystem::UserDataBlob;
using Kelvora::SaveSystem::UserDataManager;

const std::filesystem::path& DataFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvora-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    ::setenv("KELVORA_DATA_DIR", pattern.c_str(), 1);
    engine::SettingsStore settings(pattern);
    UserDataManager::GetInstance().RegisterService(
        std::make_unique<Kelvora::SaveSystem::JsonDataService>(settings, pattern),
        std::make_unique<Kelvora::SaveSystem::ScriptableSaveService>(settings, pattern));
    return std::filesystem::path(pattern);
  }();
  return folder;
}

void WriteSaveFile(const std::string& bytes, bool oversized) {
  const std::filesystem::path file = DataFolder() / "user-data.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  if (oversized && bytes.size() <= engine::kMaxPlayerFileBytes) {
    std::filesystem::resize_file(file, engine::kMaxPlayerFileBytes + 1);
  }
}

// Leaves only the stored settings, so every input starts from the same folder.
void ClearFolder() {
  for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
    if (entry.path().filename() != engine::SettingsStore::kFileName) std::filesystem::remove(entry.path());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  auto& facade = UserDataManager::GetInstance();
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int mode = data[0] % 3;
  const bool oversized = (data[0] / 3) % 2 == 1;
  ClearFolder();
  facade.EncryptedService = mode != 0;
  if (mode == 1) {
    namespace crypto = engine::crypto;
    const auto* service = facade.ActiveDataService();
    const crypto::Bytes cipher = crypto::Aes128CbcEncrypt(body, crypto::Base64Decode(service->KEY()),
                                                          crypto::Base64Decode(service->IV()));
    WriteSaveFile(std::string(cipher.begin(), cipher.end()), oversized);
  } else {
    WriteSaveFile(body, oversized);
  }

  Kelvora::Pelliq::PlayerDataService step;
  bool completed = false;
  step.StartProcess([&] { completed = true; });
  if (!completed || step.Progress() != 1.0f) std::abort();

  // The save file now holds a record that loads (either the input or a fresh record).
  const auto reloaded =
      facade.ActiveDataService()->LoadData<UserDataBlob>(UserDataManager::DEFAULT_SAVE_FILENAME, mode != 0);
  if (!reloaded) std::abort();
  return 0;
}
