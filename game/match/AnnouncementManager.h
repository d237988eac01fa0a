#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/render/Color.h"
#include "game/match/AnnouncementData.h"
#include "game/match/AnnouncementView.h"

// Shows transient banners (round starts and results, short menu messages). Banners are taken from
// the object pool and are not queued: announcements made close together are up at the same time.
// Each goes back to the pool when it has hidden.
class AnnouncementManager : public engine::Component {
 public:
  static AnnouncementManager* Instance();

  // Authored. The template banners are copied from; where they appear (this object when empty).
  std::shared_ptr<const engine::Prefab<AnnouncementView>> announcementTemplate;
  engine::Ref<engine::GameObject> announcementParent;
  engine::Color defaultHeaderColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color defaultMessageColor{1.0f, 1.0f, 1.0f, 1.0f};
  float defaultDuration = 3.0f;

  // Each form fills in what it is not given from the defaults above; the header defaults to empty.
  void ShowAnnouncement(const std::string& message);
  void ShowAnnouncement(const std::string& header, const std::string& message);
  void ShowAnnouncement(const std::string& header, const std::string& message, engine::Color headerColor,
                        engine::Color messageColor);
  void ShowAnnouncement(const std::string& header, const std::string& message, engine::Color headerColor,
                        engine::Color messageColor, float duration);
  void ShowAnnouncement(const AnnouncementData& data);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Announce(const AnnouncementData& data);
};
