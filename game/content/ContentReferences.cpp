/*
 * Collects the ids that content defines and the places that use them, then compares the two once
 * reading is over. Definitions and uses share one form, a kind paired with text, so a numeric id
 * matches through its decimal spelling. Faults lists the uses without a definition, and Check
 * throws them together as one ReferenceErrors. Check must therefore come after the last Define, or
 * an id defined later is reported as missing.
 */
#include "game/content/ContentReferences.h"

#include <cstddef>

#include <fmt/format.h>

namespace Kelvora::Content {
namespace {

struct KindInfo {
  const char* noun;
  bool numeric;    // ids are whole numbers
  bool qualified;  // ids are "<sort>:<name>", and the sort is the noun
};

// A switch without a default, so that a new kind without its entry does not compile.
KindInfo Info(ContentKind kind) {
  switch (kind) {
    case ContentKind::Layer:
      return {"layer", false, false};
    case ContentKind::Sprite:
      return {"sprite", false, false};
    case ContentKind::Shape:
      return {"shape", true, false};
    case ContentKind::Weapon:
      return {"weapon", false, true};
    case ContentKind::Drone:
      return {"drone", true, false};
  }
  // Reached only when `kind` holds a value outside the enumerators, since each of those returns
  // from the switch.
  return {"id", false, false};
}

// A qualified id is split at its first colon, so the weapon "missile:swarm" gives: no missile is
// called "swarm". Without a colon it falls through to the plain noun, "weapon".
std::string Problem(ContentKind kind, const std::string& id) {
  const KindInfo info = Info(kind);
  if (const std::size_t colon = id.find(':'); info.qualified && colon != std::string::npos)
    return fmt::format("no {} is called \"{}\"", id.substr(0, colon), id.substr(colon + 1));
  if (info.numeric) return fmt::format("no {} has the id {}", info.noun, id);
  return fmt::format("no {} is called \"{}\"", info.noun, id);
}

std::string Report(const std::vector<engine::ContentError>& faults) {
  if (faults.size() == 1) return faults.front().what();
  std::string message = fmt::format("{} references to ids that are not defined:", faults.size());
  for (const engine::ContentError& fault : faults) message += fmt::format("\n  {}", fault.what());
  return message;
}

}  // namespace

void ContentReferences::Define(ContentKind kind, std::string_view id) {
  defined_.emplace(kind, std::string(id));
}

void ContentReferences::Define(ContentKind kind, int id) {
  defined_.emplace(kind, std::to_string(id));
}

void ContentReferences::Use(ContentKind kind, const engine::JsonNode& where) {
  std::string id = Info(kind).numeric ? std::to_string(where.AsInt()) : where.AsString();
  Use(kind, std::move(id), where.file(), where.path());
}

void ContentReferences::Use(ContentKind kind, std::string id, std::string file, std::string path) {
  uses_.push_back({kind, std::move(id), std::move(file), std::move(path)});
}

std::vector<engine::ContentError> ContentReferences::Faults() const {
  std::vector<engine::ContentError> faults;
  for (const Reference& use : uses_) {
    // An undefined id used in three places gives three faults, each with its own file and path.
    if (!defined_.contains({use.kind, use.id}))
      faults.emplace_back(use.file, use.path, Problem(use.kind, use.id));
  }
  return faults;
}

void ContentReferences::Check() const {
  std::vector<engine::ContentError> faults = Faults();
  if (!faults.empty()) throw ReferenceErrors(std::move(faults));
}

// Needs at least one fault: at(0) throws std::out_of_range on an empty list. The base copies from
// the parameter before it is moved into faults_, and message_ is built from faults_, so faults_
// must stay declared ahead of message_.
ReferenceErrors::ReferenceErrors(std::vector<engine::ContentError> faults)
    : engine::ContentError(faults.at(0).file(), faults.at(0).path(), faults.at(0).problem()),
      faults_(std::move(faults)),
      message_(Report(faults_)) {}

}  // namespace Kelvora::Content
