#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "app/CommandLine.h"

using app::Command;
using app::ParseCommandLine;

TEST(CommandLineTest, DefaultsAndOptions) {
  auto plain = ParseCommandLine({});
  ASSERT_TRUE(plain.Line);
  EXPECT_EQ(plain.Line->Which, Command::Play);
  EXPECT_FALSE(plain.Line->Dev);

  auto sim = ParseCommandLine({"sim", "--hours", "1.5", "--plot", "p.svg", "--seed", "7", "--data-dir", "/tmp/x"});
  ASSERT_TRUE(sim.Line) << sim.Error;
  EXPECT_EQ(sim.Line->Which, Command::Sim);
  EXPECT_EQ(sim.Line->Hours, 1.5);
  EXPECT_EQ(sim.Line->OutPath, "Assets/Config/BotStats.csv");
  EXPECT_EQ(sim.Line->PlotPath, "p.svg");
  EXPECT_EQ(sim.Line->Seed, 7u);
  EXPECT_EQ(sim.Line->DataDirectory, "/tmp/x");

  auto shot = ParseCommandLine({"shot", "--out", "a.png", "--press", "Tab/wood", "--press", "Sell", "--frames", "3",
                                "--size", "1080x2340", "--dev"});
  ASSERT_TRUE(shot.Line) << shot.Error;
  EXPECT_EQ(shot.Line->Presses, (std::vector<std::string>{"Tab/wood", "Sell"}));
  EXPECT_EQ(shot.Line->Frames, 3);
  EXPECT_EQ(shot.Line->Width, 1080);
  EXPECT_EQ(shot.Line->Height, 2340);
  EXPECT_TRUE(shot.Line->Dev);
  EXPECT_FALSE(shot.Line->ClockUtc) << "no clock given: the shot chooses one";
}

TEST(CommandLineTest, ShotClockIsAUtcTimeOrSecondsSince1970) {
  struct Case {
    const char* Text;
    double Seconds;
  } cases[] = {
      {"2027-01-15T08:00:00Z", 1'800'000'000.0},  // the fixed date of shots in memory
      {"1970-01-01T00:00:00Z", 0.0},
      {"86400", 86400.0},
  };
  for (const Case& c : cases) {
    auto shot = ParseCommandLine({"shot", "--out", "a.png", "--clock", c.Text});
    ASSERT_TRUE(shot.Line) << c.Text << ": " << shot.Error;
    ASSERT_TRUE(shot.Line->ClockUtc) << c.Text;
    EXPECT_EQ(*shot.Line->ClockUtc, c.Seconds) << c.Text;
  }
}

TEST(CommandLineTest, BadInputIsOneUsageError) {
  // Each of these must be refused with a line that names the problem.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},                    // unknown option
      {"dance"},                      // unknown command
      {"sim", "--hours", "0"},        // not positive
      {"sim", "--hours", "-2"},       // negative
      {"sim", "--hours", "abc"},      // not a number
      {"sim", "--hours", "nan"},      // not finite
      {"sim", "--hours"},             // value missing
      {"shot"},                       // shot without --out
      {"shot", "--out", "a.png", "--frames", "0"},
      {"shot", "--out", "a.png", "--size", "12"},
      {"--data-dir"},
      {"play", "--hours", "2"},       // an option of another command
      {"shot", "--out", "a.png", "--clock", "2027-01-15 08:00:00"},  // no T, no Z
      {"shot", "--out", "a.png", "--clock", "2027-13-01T00:00:00Z"},  // no such month
      {"shot", "--out", "a.png", "--clock", "tomorrow"},
      {"sim", "--clock", "2027-01-15T08:00:00Z"},  // sim runs from real time
  };
  for (const auto& arguments : cases) {
    auto result = ParseCommandLine(arguments);
    EXPECT_FALSE(result.Line) << arguments[0];
    EXPECT_FALSE(result.Error.empty());
  }
}

TEST(CommandLineTest, ProgramExitsWithTwoOnUnknownOptions) {
  std::string command = std::string(CRAFTER_BINARY) + " --no-such-option 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(output.find("unknown option '--no-such-option'"), std::string::npos);
  EXPECT_NE(output.find("usage: crafter"), std::string::npos);

  FILE* version = popen((std::string(CRAFTER_BINARY) + " --version").c_str(), "r");
  ASSERT_NE(version, nullptr);
  std::string versionText;
  while (fgets(buffer, sizeof buffer, version)) versionText += buffer;
  EXPECT_EQ(WEXITSTATUS(pclose(version)), 0);
  EXPECT_EQ(versionText.rfind("crafter ", 0), 0u);
}
