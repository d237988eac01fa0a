/*
 * Runs the settings card on one in-memory copy of the settings, loaded at Start. Each toggle edits
 * that copy and then calls Changed, which saves it, applies it to the world and redraws the
 * labels, so a new toggle should end the same way.
 */
#include "game/shell/SettingsPanel.h"

#include <string>

#include "engine/core/World.h"
#include "game/core/SOReferenceProvider.h"
#include "game/shell/UIFTUEController.h"

namespace Kelvora::Shell {
namespace {

std::string OnOff(const char* what, bool on) {
  return std::string(what) + (on ? ": ON" : ": OFF");
}

}  // namespace

void SettingsPanel::Start() {
  settings_ = PlayerSettings::Load();
  ShowValues();
  engine::SetActive(Container, false);
}

void SettingsPanel::Open() {
  ShowValues();
  engine::SetActive(Container, true);
}

void SettingsPanel::Close() {
  engine::SetActive(Container, false);
}

void SettingsPanel::ToggleMusic() {
  // This is a switch, not a slider: a stored volume of 0.4 goes to 0 on the first tap and to 1 on
  // the next, so the 0.4 is not restored.
  settings_.MusicVolume = settings_.MusicVolume > 0.0f ? 0.0f : 1.0f;
  Changed();
}

void SettingsPanel::ToggleEffects() {
  settings_.EffectsVolume = settings_.EffectsVolume > 0.0f ? 0.0f : 1.0f;
  Changed();
}

void SettingsPanel::ToggleHaptics() {
  settings_.HapticsEnabled = !settings_.HapticsEnabled;
  Changed();
}

void SettingsPanel::ToggleRecording() {
  settings_.RecordMatches = !settings_.RecordMatches;
  // PlayerSettings::Apply covers only volumes and haptics, so the record mode has to be handed to
  // the registry here.
  if (Helper::SOReferenceProvider* registry = Helper::SOReferenceProvider::Instance())
    registry->SetRecordPlayer(settings_.RecordMatches);
  Changed();
}

void SettingsPanel::ReplayTutorial() {
  if (UIFTUEController* tutorial = UIFTUEController::Instance()) tutorial->Replay();
  Close();
}

void SettingsPanel::Changed() {
  settings_.Save();
  settings_.Apply(world());
  ShowValues();
}

void SettingsPanel::ShowValues() {
  // Any volume above 0 reads as ON, the same test the toggles use, so the label agrees with what
  // the next tap will do.
  if (engine::ui::Text* label = musicLabel.get()) label->text = OnOff("MUSIC", settings_.MusicVolume > 0.0f);
  if (engine::ui::Text* label = effectsLabel.get())
    label->text = OnOff("EFFECTS", settings_.EffectsVolume > 0.0f);
  if (engine::ui::Text* label = hapticsLabel.get())
    label->text = OnOff("VIBRATION", settings_.HapticsEnabled);
  if (engine::ui::Text* label = recordLabel.get())
    label->text = OnOff("RECORD MY MATCHES", settings_.RecordMatches);
}

}  // namespace Kelvora::Shell
