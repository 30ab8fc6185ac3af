// The figures a reliability test measured (kills survived, cases tried, ...). Each test
// prints its figure and also leaves it in the build's test-output folder, where the CI run
// collects them, because a test run that passes shows no test output.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace reliability {

inline void ReportFigure(const std::string& name, const std::string& figure) {
  std::printf("[ FIGURE   ] %s: %s\n", name.c_str(), figure.c_str());
  std::fflush(stdout);
  std::filesystem::path folder = std::filesystem::path(CRAFTER_TEST_OUTPUT_DIR) / "reliability";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::ofstream(folder / (name + ".txt"), std::ios::trunc) << name << ": " << figure << "\n";
}

}  // namespace reliability
