// The newcomer's map must match the code: every signal the game declares stands in the
// signal table of ARCHITECTURE.md under the type that declares it, and every pair the table
// names is declared there. A signal added, renamed or moved without the map fails here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

using Emitters = std::set<std::pair<std::string, std::string>>;  // (type, signal)

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each header declares one main type, named after the file; its signal members (and a
// static accessor of a signal) are what it emits.
Emitters DeclaredSignals(const fs::path& folder) {
  static const std::regex member(R"(engine::Signal<[^;]*>\s+(\w+)\s*;)");
  static const std::regex accessor(R"(static\s+engine::Signal<[^;]*>&\s+(\w+)\s*\(\s*\)\s*;)");
  Emitters found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".h") continue;
    const std::string type = entry.path().stem().string();
    const std::string text = ReadText(entry.path());
    for (const std::regex* pattern : {&member, &accessor}) {
      for (std::sregex_iterator match(text.begin(), text.end(), *pattern), end; match != end; ++match) {
        found.insert({type, (*match)[1].str()});
      }
    }
  }
  return found;
}

// The rows of the table whose header starts with "| Emitter | Signal |": the emitter in
// back-quotes, then one or more signals in back-quotes before the next cell.
Emitters TabledSignals(const std::string& map) {
  Emitters tabled;
  std::istringstream lines(map);
  bool inTable = false;
  static const std::regex name(R"(`(\w+)`)");
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| Emitter | Signal |", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.rfind("| ---", 0) == 0) continue;
    if (line.rfind("|", 0) != 0) break;
    std::istringstream cells(line.substr(1));
    std::string emitterCell;
    std::string signalCell;
    std::getline(cells, emitterCell, '|');
    std::getline(cells, signalCell, '|');
    std::smatch emitter;
    if (!std::regex_search(emitterCell, emitter, name)) continue;
    for (std::sregex_iterator match(signalCell.begin(), signalCell.end(), name), end; match != end; ++match) {
      tabled.insert({emitter[1].str(), (*match)[1].str()});
    }
  }
  return tabled;
}

std::string Describe(const Emitters& pairs) {
  std::string text;
  for (const auto& [type, signal] : pairs) text += "\n  " + type + "." + signal;
  return text;
}

TEST(ArchitectureMap, TheSignalTableListsEverySignalUnderTheTypeThatEmitsIt) {
  const fs::path source = CRAFTER_SOURCE_DIR;
  const Emitters declared = DeclaredSignals(source / "src" / "game");
  const Emitters tabled = TabledSignals(ReadText(source / "ARCHITECTURE.md"));
  ASSERT_FALSE(declared.empty()) << "no signal found under src/game: the scan is broken";
  ASSERT_FALSE(tabled.empty()) << "no signal table found in ARCHITECTURE.md";

  Emitters missing;
  Emitters stale;
  for (const auto& pair : declared) {
    if (!tabled.contains(pair)) missing.insert(pair);
  }
  for (const auto& pair : tabled) {
    if (!declared.contains(pair)) stale.insert(pair);
  }
  EXPECT_TRUE(missing.empty()) << "declared in the code, missing from the table:" << Describe(missing);
  EXPECT_TRUE(stale.empty()) << "in the table, declared nowhere under that type:" << Describe(stale);
}

}  // namespace
