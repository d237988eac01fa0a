#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/JsonReader.h"

namespace Kelvora::Content {

// What an id in the content names. A new kind of content that others refer to by id adds a member
// here and its noun in ContentReferences.cpp.
enum class ContentKind {
  Layer,   // a collision layer of config.json's CollisionLayers
  Sprite,  // a sprite of sprites.json
  Shape,   // a shape (and module) id of shapes.json
  Weapon,  // a carrier of weapons.json, as "<kind>:<id>" (kind: projectile, missile or wave)
  Drone,   // a drone id of drones.json
};

// The ids the content defines and the places where it uses them, gathered while the files are
// read and checked once all of them are in, so that a file may refer to one read after it and
// every undefined id is reported at once rather than one per start.
class ContentReferences {
 public:
  void Define(ContentKind kind, std::string_view id);
  void Define(ContentKind kind, int id);

  // A use of the id written at `where`: a string, or a whole number for shapes. A value of
  // another type is refused at once, like any malformed field.
  void Use(ContentKind kind, const engine::JsonNode& where);
  // A use found in loaded values rather than in a node: `path` is its JSON pointer in `file`.
  void Use(ContentKind kind, std::string id, std::string file, std::string path);

  // Every use of an id that nothing defines, in the order of use.
  std::vector<engine::ContentError> Faults() const;
  // Throws ReferenceErrors with every fault when there is one.
  void Check() const;

 private:
  struct Reference {
    ContentKind kind;
    std::string id;
    std::string file;
    std::string path;
  };

  std::set<std::pair<ContentKind, std::string>> defined_;
  std::vector<Reference> uses_;
};

// Every use of an undefined id, in one report. Its file, path and problem are the first fault's;
// the message lists them all, one a line.
class ReferenceErrors : public engine::ContentError {
 public:
  explicit ReferenceErrors(std::vector<engine::ContentError> faults);

  const std::vector<engine::ContentError>& faults() const { return faults_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::vector<engine::ContentError> faults_;
  std::string message_;
};

}  // namespace Kelvora::Content
