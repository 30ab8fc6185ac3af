// A template is a named recipe for a scene object: a build function that fills a new
// object with children, components and settings. Copies of a template share one identity,
// so a pool can key on it.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class SceneObject;

class Template {
 public:
  using BuildFunction = std::function<void(SceneObject&)>;

  Template() = default;
  Template(std::string name, BuildFunction build)
      : data(std::make_shared<const Data>(Data{std::move(name), std::move(build)})) {}

  bool IsEmpty() const { return data == nullptr; }
  const std::string& Name() const {
    static const std::string none;
    return data ? data->Name : none;
  }
  void Build(SceneObject& target) const {
    if (data && data->Build) data->Build(target);
  }
  // The same for every copy of one template, different between templates.
  const void* Identity() const { return data.get(); }
  friend bool operator==(const Template& a, const Template& b) { return a.data == b.data; }

 private:
  struct Data {
    std::string Name;
    BuildFunction Build;
  };
  std::shared_ptr<const Data> data;
};

}  // namespace engine
