/*
 * Puts a banner on screen for each announcement. The shorter ShowAnnouncement forms pass through
 * the longer ones, picking up defaults on the way, until a complete AnnouncementData reaches
 * Announce. Announce takes a view from the world's pool and shows it with a callback that gives it
 * back. The running instance sits in a singleton slot, claimed in Awake and released in OnDestroy.
 */
#include "game/match/AnnouncementManager.h"

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"

namespace {

using Slot = engine::SingletonSlot<AnnouncementManager>;

}  // namespace

AnnouncementManager* AnnouncementManager::Instance() {
  return Slot::Get();
}

void AnnouncementManager::Awake() {
  if (!Slot::Claim(*this)) {
    engine::Log::Warning("AnnouncementManager: another one is already running; removing this one");
    engine::Destroy(*this);
  }
}

void AnnouncementManager::OnDestroy() {
  Slot::Release(*this);
}

void AnnouncementManager::ShowAnnouncement(const std::string& message) {
  ShowAnnouncement(std::string{}, message);
}

void AnnouncementManager::ShowAnnouncement(const std::string& header, const std::string& message) {
  ShowAnnouncement(header, message, defaultHeaderColor, defaultMessageColor);
}

void AnnouncementManager::ShowAnnouncement(const std::string& header, const std::string& message,
                                           engine::Color headerColor, engine::Color messageColor) {
  ShowAnnouncement(header, message, headerColor, messageColor, defaultDuration);
}

void AnnouncementManager::ShowAnnouncement(const std::string& header, const std::string& message,
                                           engine::Color headerColor, engine::Color messageColor,
                                           float duration) {
  Announce(AnnouncementData{header, headerColor, message, messageColor, duration});
}

void AnnouncementManager::ShowAnnouncement(const AnnouncementData& data) {
  Announce(data);
}

// Every ShowAnnouncement form ends here. Without a template the announcement is logged and
// dropped, not kept for later.
void AnnouncementManager::Announce(const AnnouncementData& data) {
  if (!announcementTemplate) {
    engine::Log::Error("AnnouncementManager: no banner template; \"{}\" is not shown", data.Message);
    return;
  }
  engine::Transform& parent = announcementParent ? announcementParent->transform() : transform();
  engine::ObjectPool& pool = engine::ObjectPool::Of(world());
  AnnouncementView& view = pool.Take(*announcementTemplate, parent.position(), 0.0f, &parent);
  // The callback captures nothing and finds the pool through the banner's own world, so a banner
  // can still be returned after this manager is gone.
  view.Show(data, [](AnnouncementView& shown) {
    engine::ObjectPool::Of(shown.world()).Return(shown.gameObject());
  });
}
