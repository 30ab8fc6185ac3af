// Analytics: a stand-in for an analytics service. Each custom event, a name with typed
// parameters, is appended as one JSON object per line to analytics.jsonl in the engine's
// data directory:
//   {"event":"generator_purchase","utc":1800000000.5,"parameters":{"id":"stick","purchase_order":3}}
// With no data directory (tests, simulations) nothing is written.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Analytics {
 public:
  static constexpr const char* FileName = "analytics.jsonl";

  using Value = std::variant<std::int64_t, double, bool, std::string>;

  // One named parameter. The constructors keep a text from turning into a boolean.
  struct Parameter {
    Parameter(std::string name, std::string value) : Name(std::move(name)), Data(std::move(value)) {}
    Parameter(std::string name, const char* value) : Name(std::move(name)), Data(std::string(value)) {}
    Parameter(std::string name, int value) : Name(std::move(name)), Data(static_cast<std::int64_t>(value)) {}
    Parameter(std::string name, std::int64_t value) : Name(std::move(name)), Data(value) {}
    Parameter(std::string name, double value) : Name(std::move(name)), Data(value) {}
    Parameter(std::string name, bool value) : Name(std::move(name)), Data(value) {}

    std::string Name;
    Value Data;
  };

  Analytics() = delete;

  // Records one event, time-stamped with the engine's UTC clock. In the editor nothing is
  // recorded: a developer's play would only muddy the players' figures.
  static void CustomEvent(std::string_view name, std::initializer_list<Parameter> parameters = {});
  // The JSON line of one event, without the line feed.
  static std::string ToJson(std::string_view name, const std::vector<Parameter>& parameters, double utcSeconds);
  // A text as a JSON string literal, quotes included.
  static std::string Quote(std::string_view text);
};

}  // namespace engine
