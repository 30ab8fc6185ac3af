// One call made on an outside SDK's stand-in, as the stand-in recorded it: the operation's
// name and its arguments in text form. Tests read the list of calls to check what the game
// asked of an SDK and in which order.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct SdkCall {
  std::string Name;
  std::vector<std::string> Arguments;

  friend bool operator==(const SdkCall&, const SdkCall&) = default;
};

// The names of the calls, in order; handy when only the order matters.
inline std::vector<std::string> SdkCallNames(const std::vector<SdkCall>& calls) {
  std::vector<std::string> names;
  names.reserve(calls.size());
  for (const SdkCall& call : calls) names.push_back(call.Name);
  return names;
}

}  // namespace engine
