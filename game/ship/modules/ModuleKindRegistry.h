#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/ship/modules/ModuleValues.h"

namespace engine {
class GameObject;
class JsonNode;
}  // namespace engine

namespace Kelvora::Drovane::Gameplay {

class BaseModule;

// What a field of a kind's "module" object names by id in the rest of the content: checked,
// with the content's other references, once every file is read.
enum class ModuleReferenceKind {
  Missile,  // a missile of the weapon catalogue (content/weapons.json), by its id
  Drone,    // a drone of the drone catalogue (content/drones.json), by its id
};

struct ModuleFieldReference {
  std::string Field;
  ModuleReferenceKind Kind;
};

// One module kind: how its entry in the shape catalogue is read, and how its module is put on a
// shape.
struct ModuleKind {
  // As written in "kind" in content/shapes.json.
  std::string Name;
  // Its own fields of the "module" object besides "kind", "cooldown" and, for a timed kind,
  // "activeDuration"; the catalogue refuses any other field there.
  std::vector<std::string> Fields;
  // Reads and checks those fields of the "module" object; a fault throws ContentError naming the
  // file and the field (JsonNode::Fail). Level curves hold up to `maxLevel`, the highest merge
  // level.
  std::function<std::shared_ptr<const ModuleValues>(const engine::JsonNode& module, int maxLevel)> Read;
  // Puts the kind's module on `root`, configured from `values`; adds nothing and returns null
  // when the values are another kind's.
  std::function<BaseModule*(engine::GameObject& root, const ModuleValues& values)> Build;
  // Those of its fields that name other content by id.
  std::vector<ModuleFieldReference> References;
  // Its module has an active window (BaseModule_Timed). Like the cooldown, the window is the
  // framework's: the catalogue reads "activeDuration" and checks it at every merge level, and the
  // shape factory sets it on the module the kind built.
  bool Timed = false;
};

// The module kinds of the game, by name: the shape catalogue reads a module with the kind its
// "kind" names, and the shape factory builds it with the same kind. Kinds register themselves
// (ModuleKindRegistration), so the registry knows none of them and a kind in any layer above
// the modules joins without a list to edit.
class ModuleKindRegistry {
 public:
  // Made on first use: kinds register from static objects, before main and in no set order.
  static ModuleKindRegistry& Instance();

  // A name registered twice is a fault of the program, not of the content: throws
  // std::logic_error and keeps the first kind.
  void Register(ModuleKind kind);
  // The kind called `name`, or null.
  const ModuleKind* Find(std::string_view name) const;
  // The names of all kinds, in alphabetical order.
  std::vector<std::string> Names() const;

 private:
  ModuleKindRegistry() = default;

  std::map<std::string, ModuleKind, std::less<>> kinds_;
};

// Registers, when made, the kind whose own values are `Values`, under the name Values::Kind; a
// timed kind's values say so in a `static constexpr bool Timed = true`.
// A kind's source file holds one as a static object, with the kind's fields, its reader and its
// factory step, and the fields among them that name other content by id, if any:
//
//   const ModuleKindRegistration<HealingModuleValues> kHealing{{"healingAmount"}, &Read, &Add};
//   const ModuleKindRegistration<BarrageModuleValues> kBarrage{
//       {"BarrageCount", "damage", "range", "missile"}, &Read, &Add,
//       {{"missile", ModuleReferenceKind::Missile}}};
//
// Nothing refers to such an object, so the game library is linked whole wherever it is linked
// (game/CMakeLists.txt); otherwise the linker would drop the kind's file.
template <class Values>
class ModuleKindRegistration {
 public:
  using Reader = Values (*)(const engine::JsonNode& module, int maxLevel);
  using Builder = BaseModule& (*)(engine::GameObject& root, const Values& values);

  static constexpr bool IsTimed() {
    if constexpr (requires { Values::Timed; }) {
      return Values::Timed;
    } else {
      return false;
    }
  }

  ModuleKindRegistration(std::vector<std::string> fields, Reader read, Builder build,
                         std::vector<ModuleFieldReference> references = {}) {
    ModuleKindRegistry::Instance().Register(ModuleKind{
        std::string(Values::Kind), std::move(fields),
        [read](const engine::JsonNode& module, int maxLevel) -> std::shared_ptr<const ModuleValues> {
          return MakeModuleValues(read(module, maxLevel));
        },
        [build](engine::GameObject& root, const ModuleValues& values) -> BaseModule* {
          const Values* own = values.As<Values>();
          return own == nullptr ? nullptr : &build(root, *own);
        },
        std::move(references), IsTimed()});
  }
};

}  // namespace Kelvora::Drovane::Gameplay
