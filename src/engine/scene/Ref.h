// A non-owning handle to an Object. It reads as empty once its target is destroyed, so
// holders never see a dangling pointer; checking it is always safe.
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target(target), token(target ? target->GetLifeToken() : nullptr) {}
  Ref(T& target) : Ref(&target) {}

  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : target(other.Get()), token(target ? target->GetLifeToken() : nullptr) {}

  // The target, or nullptr when there is none or it was destroyed.
  T* Get() const { return token && token->Alive ? target : nullptr; }
  bool IsValid() const { return Get() != nullptr; }
  explicit operator bool() const { return IsValid(); }

  T* operator->() const {
    T* live = Get();
    assert(live && "Ref used after its target was destroyed; test it first");
    return live;
  }
  T& operator*() const { return *operator->(); }

  void Reset() {
    target = nullptr;
    token.reset();
  }

  // Two refs are equal when they name the same live target, or are both empty.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* target = nullptr;
  std::shared_ptr<LifeToken> token;
};

// Casts a ref to a derived type; empty when the target is of another type.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace engine
