#pragma once

namespace Kelvora::SaveSystem {

// Device-local settings. Field order is the key order of its JSON form.
class LocalDataBlob {
 public:
  bool FirstLaunchInDevice = false;
  bool EnableHapticFeedback = false;
  float VolumeLevelMaster = 0.0f;
  float VolumeLevelMusic = 0.0f;
  float VolumeLevelSFX = 0.0f;
  bool GDPRShown = false;
};

}  // namespace Kelvora::SaveSystem
