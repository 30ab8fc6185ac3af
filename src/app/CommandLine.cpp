#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

bool ReadDouble(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [rest, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && rest == end && std::isfinite(out);
}

bool ReadInt(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  auto [rest, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && rest == end;
}

}  // namespace

std::string UsageText() {
  return "usage: crafter [play|sim|shot] [options]\n"
         "  play                      the game in a window (the default)\n"
         "  sim                       headless balance run of the bot\n"
         "      --hours H             game time to simulate (default 6)\n"
         "      --out FILE            statistics CSV (default Assets/Config/BotStats.csv)\n"
         "      --plot FILE.svg       picture of the progress curve\n"
         "      --events FILE.csv     every purchase of the run, one line each\n"
         "      --bot classic|loop    the original bot alone, or the whole loop (default)\n"
         "      --frame SECONDS       game time per frame (default 1/60)\n"
         "      --seed N              random seed\n"
         "  shot --out FILE.png       renders a frame headless to a PNG\n"
         "      --frames N            frames to run first (default 1)\n"
         "      --press ID            presses a button between frames (repeatable)\n"
         "      --size WxH            picture size in pixels (default 540x960)\n"
         "common options:\n"
         "  --data-dir DIR            where the save, the log and analytics live\n"
         "  --sheets DIR              another content folder (sheets and sprites)\n"
         "  --dev                     run as inside the editor (F1 adds an hour)\n"
         "  --help, --version\n";
}

std::string DefaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/idle-crafter";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/idle-crafter";
  return ".idle-crafter";
}

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  size_t i = 0;
  if (i < arguments.size() && !arguments[i].empty() && arguments[i][0] != '-') {
    const std::string& name = arguments[i];
    if (name == "play") {
      line.Which = Command::Play;
    } else if (name == "sim") {
      line.Which = Command::Sim;
    } else if (name == "shot") {
      line.Which = Command::Shot;
    } else {
      return {std::nullopt, "unknown command '" + name + "'"};
    }
    ++i;
  }
  bool outGiven = false;
  for (; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= arguments.size()) return false;
      out = arguments[++i];
      return true;
    };
    std::string text;
    if (option == "--help" || option == "-h") {
      line.Which = Command::Help;
    } else if (option == "--version") {
      line.Which = Command::Version;
    } else if (option == "--dev") {
      line.Dev = true;
    } else if (option == "--data-dir") {
      if (!value(line.DataDirectory) || line.DataDirectory.empty()) return {std::nullopt, "--data-dir needs a folder"};
    } else if (option == "--sheets") {
      if (!value(line.SheetsDirectory) || line.SheetsDirectory.empty()) return {std::nullopt, "--sheets needs a folder"};
    } else if (option == "--out" && line.Which != Command::Play) {
      if (!value(line.OutPath) || line.OutPath.empty()) return {std::nullopt, "--out needs a file name"};
      outGiven = true;
    } else if (option == "--plot" && line.Which == Command::Sim) {
      if (!value(line.PlotPath) || line.PlotPath.empty()) return {std::nullopt, "--plot needs a file name"};
    } else if (option == "--events" && line.Which == Command::Sim) {
      if (!value(line.EventsPath) || line.EventsPath.empty()) return {std::nullopt, "--events needs a file name"};
    } else if (option == "--bot" && line.Which == Command::Sim) {
      if (!value(text) || (text != "classic" && text != "loop")) {
        return {std::nullopt, "--bot needs classic or loop, not '" + text + "'"};
      }
      line.ClassicBot = text == "classic";
    } else if (option == "--hours" && line.Which == Command::Sim) {
      if (!value(text) || !ReadDouble(text, line.Hours) || line.Hours <= 0) {
        return {std::nullopt, "--hours needs a positive number of hours, not '" + text + "'"};
      }
    } else if (option == "--frame" && line.Which == Command::Sim) {
      if (!value(text) || !ReadDouble(text, line.FrameSeconds) || line.FrameSeconds <= 0) {
        return {std::nullopt, "--frame needs a positive number of seconds, not '" + text + "'"};
      }
    } else if (option == "--seed" && line.Which == Command::Sim) {
      long long seed = 0;
      if (!value(text) || !ReadInt(text, seed) || seed < 0) return {std::nullopt, "--seed needs a whole number, not '" + text + "'"};
      line.Seed = static_cast<unsigned long long>(seed);
    } else if (option == "--frames" && line.Which == Command::Shot) {
      long long frames = 0;
      if (!value(text) || !ReadInt(text, frames) || frames < 1 || frames > 1'000'000) {
        return {std::nullopt, "--frames needs a whole number of at least 1, not '" + text + "'"};
      }
      line.Frames = static_cast<int>(frames);
    } else if (option == "--press" && line.Which == Command::Shot) {
      if (!value(text) || text.empty()) return {std::nullopt, "--press needs a button id"};
      line.Presses.push_back(text);
    } else if (option == "--size" && line.Which == Command::Shot) {
      long long width = 0, height = 0;
      size_t x = std::string::npos;
      if (value(text)) x = text.find('x');
      if (x == std::string::npos || !ReadInt(text.substr(0, x), width) || !ReadInt(text.substr(x + 1), height) ||
          width < 16 || height < 16 || width > 8192 || height > 8192) {
        return {std::nullopt, "--size needs WIDTHxHEIGHT in pixels, not '" + text + "'"};
      }
      line.Width = static_cast<int>(width);
      line.Height = static_cast<int>(height);
    } else {
      return {std::nullopt, "unknown option '" + option + "'"};
    }
  }
  if (line.Which == Command::Shot && !outGiven) return {std::nullopt, "shot needs --out FILE.png"};
  if (line.Which == Command::Sim && !outGiven) line.OutPath = "Assets/Config/BotStats.csv";
  return {line, ""};
}

}  // namespace app
