/*
 * Builds each event's line in memory and adds it to the event file in a single write. CustomEvent
 * takes the engine's clock and directory, ToJson lays out the object, and Quote and AppendNumber
 * write the values. ToJson and Quote touch no shared state, so they work without an engine, while
 * CustomEvent needs a current one.
 */
#include "engine/services/Analytics.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/NumberChars.h"
#include "engine/runtime/Engine.h"

namespace engine {

namespace {

void AppendNumber(std::string& out, double value) {
  // JSON has no words for the special values.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[64];
  auto result = NumberChars::Write(buffer, buffer + sizeof buffer, value);
  // The text runs from buffer to result.ptr, so the append relies on no terminating zero.
  out.append(buffer, result.ptr);
}

}  // namespace

std::string Analytics::Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        // Where char is signed, UTF-8 bytes are negative: 0xC3 is -61 and would pass for a control
        // character without the cast. As unsigned it is 195 and goes through unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string Analytics::ToJson(std::string_view name, const std::vector<Parameter>& parameters, double utcSeconds) {
  std::string out = "{\"event\":" + Quote(name) + ",\"utc\":";
  AppendNumber(out, utcSeconds);
  out += ",\"parameters\":{";
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0) out += ',';
    out += Quote(parameters[i].Name);
    out += ':';
    const Value& value = parameters[i].Data;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
      out += std::to_string(*integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
      AppendNumber(out, *real);
    } else if (const auto* flag = std::get_if<bool>(&value)) {
      out += *flag ? "true" : "false";
    } else {
      // The other three types are ruled out by now, so std::get cannot throw for a variant that
      // holds a value.
      out += Quote(std::get<std::string>(value));
    }
  }
  out += "}}";
  return out;
}

void Analytics::CustomEvent(std::string_view name, std::initializer_list<Parameter> parameters) {
  Engine& engine = Engine::Current();
  if (engine.IsEditor() || engine.DataDirectory().empty()) return;
  std::string path = (std::filesystem::path(engine.DataDirectory()) / FileName).string();
  std::string line = ToJson(name, std::vector<Parameter>(parameters), engine.GetClock().UtcSecondsNow()) + "\n";
  // Append mode keeps the earlier events, and binary mode keeps the line feed a single byte on
  // every platform.
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) {
    Log::Warning("Analytics: cannot write " + path);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
}

}  // namespace engine
