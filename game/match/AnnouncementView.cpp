#include "game/match/AnnouncementView.h"

#include <utility>

#include "game/core/FeedbackHelper.h"

namespace {

constexpr const char* kHideCall = "Hide";

void Fill(engine::ui::Text* label, const std::string& text, engine::Color color) {
  if (label == nullptr) return;
  label->text = text;
  label->SetColor(color);
}

}  // namespace

void AnnouncementView::Awake() {
  // On the sequence itself, so that clearing the listeners code adds never removes it.
  if (feedback_hide)
    hideCompleted_ = feedback_hide->onComplete().ConnectPersistent([this] { OnHideCompleted(); });
}

void AnnouncementView::Show(const AnnouncementData& data, std::function<void(AnnouncementView&)> onComplete) {
  OnComplete = std::move(onComplete);
  Fill(text_header.get(), data.Header, data.HeaderColor);
  Fill(text_message.get(), data.Message, data.MessageColor);

  CancelInvoke(kHideCall);
  if (feedback_hide) feedback_hide->Stop();

  const float duration = data.Duration;
  auto scheduleHide = [this, duration] {
    CancelInvoke(kHideCall);
    Invoke(kHideCall, duration, [this] { Hide(); });
  };
  if (!feedback_show) {
    scheduleHide();
    return;
  }
  // A banner put away half-way through its show sequence left that wait behind.
  feedback_show->onComplete().RemoveAllListeners();
  Kelvora::Helper::FeedbackHelper::PlayFeedbackWithCallbackOnce(feedback_show.get(), std::move(scheduleHide));
}

void AnnouncementView::Hide() {
  if (feedback_hide) feedback_hide->Play();
}

void AnnouncementView::OnHideCompleted() {
  // A copy: the action may hand the banner back to the pool, and a later Show may replace it.
  if (auto action = OnComplete) action(*this);
}
