#pragma once

#include <memory>
#include <string_view>
#include <utility>

namespace Kelvora::Drovane::Gameplay {

template <class Values>
class KindValues;

// The authored values of a shape's module, of its kind's own type: the kind's content reader
// makes them and its factory step configures the module from them. They do not change once
// read, so the copies of a shape definition share them.
class ModuleValues {
 public:
  virtual ~ModuleValues() = default;

  // The kind's name, as written in "kind" in content/shapes.json.
  virtual std::string_view Kind() const = 0;

  // The values as `Values`, or null when they are another kind's.
  template <class Values>
  const Values* As() const;
};

// The values of the kind whose own type is `Values`: a plain struct that names its kind in a
// `static constexpr std::string_view Kind`.
template <class Values>
class KindValues final : public ModuleValues {
 public:
  explicit KindValues(Values values) : values_(std::move(values)) {}

  std::string_view Kind() const override { return Values::Kind; }
  const Values& Get() const { return values_; }

 private:
  Values values_;
};

template <class Values>
const Values* ModuleValues::As() const {
  const auto* values = dynamic_cast<const KindValues<Values>*>(this);
  return values == nullptr ? nullptr : &values->Get();
}

template <class Values>
std::shared_ptr<const ModuleValues> MakeModuleValues(Values values) {
  return std::make_shared<const KindValues<Values>>(std::move(values));
}

}  // namespace Kelvora::Drovane::Gameplay
