// The root of everything that can be referred to by a Ref: scene objects, components and
// the game's plain runtime objects. Each holds a shared liveness token, so a Ref can tell
// that its target was destroyed without ever touching freed memory.
#pragma once

#include <memory>
#include <string>

namespace engine {

struct LifeToken {
  bool Alive = true;
};

class Object {
 public:
  Object() : lifeToken(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { lifeToken->Alive = false; }

  // True from the moment Destroy was asked for (or the object was freed).
  bool IsDestroyed() const { return !lifeToken->Alive; }
  const std::shared_ptr<LifeToken>& GetLifeToken() const { return lifeToken; }

 protected:
  // Marks the object as gone for every Ref at once; the memory may live on a little
  // longer, until the end of the frame.
  void MarkDestroyed() { lifeToken->Alive = false; }

 private:
  std::shared_ptr<LifeToken> lifeToken;
};

}  // namespace engine
