// Krel: the game's small static helpers that any code may call without a reference to
// anything. The log functions join up to nine values of any type into one message; the
// amount formatter turns large numbers into the compact "1.23K" form shown to the player.
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/base/NumberChars.h"

namespace game {

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSmartPointer : std::false_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};

template <class T>
concept HasToString = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
concept Streamable = requires(std::ostream& out, const T& value) { out << value; };

// Floating-point numbers take the shortest text that reads back to the very same value
// (std::to_chars without a precision), so a logged number never hides a difference and
// never shows noise digits; the three special values get words instead of "nan" or "inf".
template <std::floating_point T>
void AppendFloating(std::string& out, T value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  char buffer[64];
  auto result = engine::NumberChars::Write(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// Appends the text form of one value; a null or empty value appends nothing.
template <class T>
void AppendText(std::string& out, const T& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<V, std::nullptr_t>) {
    return;
  } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) {
    out += value;
  } else if constexpr (std::is_array_v<V> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<V>>, char>) {
    out += std::string_view(value);
  } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
    if (value) out += value;
  } else if constexpr (std::is_same_v<V, char>) {
    out += value;
  } else if constexpr (std::is_same_v<V, bool>) {
    out += value ? "True" : "False";
  } else if constexpr (std::is_integral_v<V>) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
  } else if constexpr (std::is_floating_point_v<V>) {
    AppendFloating(out, value);
  } else if constexpr (std::is_enum_v<V>) {
    AppendText(out, static_cast<std::underlying_type_t<V>>(value));
  } else if constexpr (IsOptional<V>::value) {
    if (value) AppendText(out, *value);
  } else if constexpr (IsSmartPointer<V>::value || std::is_pointer_v<V>) {
    if (value) AppendText(out, *value);
  } else if constexpr (HasToString<V>) {
    out += value.ToString();
  } else if constexpr (Streamable<V>) {
    std::ostringstream text;
    text << value;
    out += text.str();
  } else {
    static_assert(sizeof(V) == 0, "Krel cannot write this type as text: give it a ToString() or an operator<<");
  }
}

}  // namespace detail

class Krel {
 public:
  Krel() = delete;

  // Joins the text forms of one to nine values, with nothing between them.
  template <class... Values>
  static std::string MakeLogString(const Values&... values) {
    static_assert(sizeof...(Values) >= 1 && sizeof...(Values) <= 9, "MakeLogString takes one to nine values");
    std::string text;
    (detail::AppendText(text, values), ...);
    return text;
  }

  template <class... Values>
  static void Log(const Values&... values) {
    engine::Log::Info(MakeLogString(values...));
  }
  // A line for whoever works on the game; see engine::Log::Debug.
  template <class... Values>
  static void LogDebug(const Values&... values) {
    engine::Log::Debug(MakeLogString(values...));
  }
  template <class... Values>
  static void LogWarning(const Values&... values) {
    engine::Log::Warning(MakeLogString(values...));
  }
  template <class... Values>
  static void LogError(const Values&... values) {
    engine::Log::Error(MakeLogString(values...));
  }

  // The compact form of a number: the plain whole number while it has fewer than
  // roundAtDigits characters, otherwise its leading group of one to three digits, up to
  // roundToDigits decimals cut (never rounded) from the following digits, the separator and
  // a suffix for the number of further groups of three digits.
  static std::string FormatDouble(double value, int roundAtDigits = 4, int roundToDigits = 2,
                                  std::string_view separator = "", bool forceSign = false);

 private:
  // Suffixes for 0 to 4 groups of three digits above the first; index 0 is reached only
  // when a caller asks for the compact form at fewer than four characters.
  static constexpr std::string_view graduations[5] = {"Unused", "K", "M", "B", "T"};
};

}  // namespace game
