#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <ranges>
#include <type_traits>
#include <vector>

namespace engine {

// Base of everything that lives in a scene (objects and their components). Each carries an
// alive token that dies with it, so weak references can tell when it is gone.
class Object {
 public:
  Object() : aliveToken_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::weak_ptr<const void> AliveToken() const { return aliveToken_; }

 private:
  std::shared_ptr<const void> aliveToken_;
};

// A weak reference to a scene object or component. It reads as empty once its target has been
// destroyed; holding one never keeps the target alive. Whatever one object keeps of another
// (a field or a list) is held this way, never as a plain pointer, so a target that goes in the
// middle of a frame, by whatever path, reads as gone instead of dangling.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}              // NOLINT: an empty reference converts from nullptr
  Ref(T* target) : target_(target) {  // NOLINT: a live pointer converts implicitly
    if (target_ != nullptr) token_ = static_cast<const Object*>(target_)->AliveToken();
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT

  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : Ref(static_cast<T*>(other.get())) {}  // NOLINT

  T* get() const { return token_.expired() ? nullptr : target_; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* target = get();
    assert(target != nullptr && "dereferenced an empty Ref");
    return target;
  }
  T& operator*() const { return *operator->(); }

  void reset() {
    target_ = nullptr;
    token_.reset();
  }

  // Two references are equal when they reach the same live object (or are both empty).
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> token_;
};

template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.get()));
}

// The targets of a list of references that are still there, in list order:
//   for (Component* part : engine::Live(parts_)) ...
// The view reads the list as it stands while it is walked and keeps no copy, so the walk must
// not add to or remove from the list.
template <class T>
auto Live(const std::vector<Ref<T>>& refs) {
  return refs | std::views::transform(&Ref<T>::get) |
         std::views::filter([](T* target) { return target != nullptr; });
}
// A temporary list would be gone before the walk.
template <class T>
void Live(const std::vector<Ref<T>>&&) = delete;

}  // namespace engine
