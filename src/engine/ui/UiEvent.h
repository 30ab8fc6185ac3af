// A list of listeners called in the order they were added, such as a button's press. A
// listener may add or remove listeners, or destroy the button, while it is being called:
// the call goes on with the listeners that were there when it started.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class UiEvent {
 public:
  using Listener = std::function<void()>;

  void AddListener(Listener listener) { listeners->push_back(std::make_shared<Listener>(std::move(listener))); }
  void RemoveAllListeners() { listeners = std::make_shared<std::vector<std::shared_ptr<Listener>>>(); }
  int ListenerCount() const { return static_cast<int>(listeners->size()); }

  void Invoke() const {
    // Both the list and each listener are held for the length of the call, so a listener
    // that clears the list or destroys the owner never frees what is running.
    auto snapshot = listeners;
    std::vector<std::shared_ptr<Listener>> calls = *snapshot;
    for (const auto& call : calls) (*call)();
  }

 private:
  std::shared_ptr<std::vector<std::shared_ptr<Listener>>> listeners =
      std::make_shared<std::vector<std::shared_ptr<Listener>>>();
};

}  // namespace engine
