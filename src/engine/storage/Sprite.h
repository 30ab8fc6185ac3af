// A sprite is a small value handle to a decoded image. An empty handle is valid to pass
// around and draws nothing, so a missing sprite never crashes anything.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite {
 public:
  struct Data {
    std::string Name;        // file name without extension
    std::string SourcePath;  // where it was read from, so a renderer can rasterise a vector image larger
    int Width = 0;
    int Height = 0;
    // RGBA, 8 bits each, rows top to bottom. Empty for a vector sprite from a file, which is
    // drawn from SourcePath at each size it is shown.
    std::vector<std::uint8_t> Pixels;
  };

  Sprite() = default;
  explicit Sprite(std::shared_ptr<const Data> data) : data(std::move(data)) {}

  bool IsEmpty() const { return data == nullptr; }
  explicit operator bool() const { return !IsEmpty(); }
  const std::string& Name() const;
  const std::string& SourcePath() const;
  int Width() const { return data ? data->Width : 0; }
  int Height() const { return data ? data->Height : 0; }
  const Data* Get() const { return data.get(); }
  friend bool operator==(const Sprite& a, const Sprite& b) { return a.data == b.data; }

 private:
  std::shared_ptr<const Data> data;
};

}  // namespace engine
