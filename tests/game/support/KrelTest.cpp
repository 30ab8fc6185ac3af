/*
 * Pins down the exact text that Krel produces: values joined into a log line, the level each log
 * function writes at, and numbers shortened for display. MakeLogString is checked first on its
 * own, then its joining is seen again in the messages of Log, LogWarning and LogError.
 * FormatDouble is separate and is checked by a table of settings.
 */
#include "game/support/Krel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/base/Log.h"
#include "engine/scene/Math.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;

TEST(KrelMakeLogString, JoinsTextFormsWithoutSeparators) {
  EXPECT_EQ(Krel::MakeLogString("Couldn't parse time: ", std::string("12ab")), "Couldn't parse time: 12ab");
  EXPECT_EQ(Krel::MakeLogString("a", nullptr, 3), "a3");
  EXPECT_EQ(Krel::MakeLogString(1, "-", 2, "-", 3, "-", 4, "-", 5), "1-2-3-4-5");
}

TEST(KrelMakeLogString, NullAndEmptyValuesAppendNothing) {
  // The nulls are typed variables because each type takes its own route to text: a C string, a
  // shared pointer and an optional.
  const char* noText = nullptr;
  std::shared_ptr<int> noNumber;
  std::optional<double> noValue;
  EXPECT_EQ(Krel::MakeLogString("[", noText, noNumber, noValue, "]"), "[]");
  // Pointers and optionals print what they hold, not an address: "7" followed by "0.5" gives
  // "70.5".
  EXPECT_EQ(Krel::MakeLogString(std::make_shared<int>(7), std::optional<double>(0.5)), "70.5");
}

TEST(KrelMakeLogString, DefaultTextFormsOfValues) {
  struct Case {
    std::string Text;
    std::string Expected;
    const char* Why;
  };
  // The text is made while the table is built, since each row passes a different type. A float
  // prints the fewest digits that read back as the same float, so 0.1f gives "0.1"; widened to
  // double, the same kind of value needs many more digits to be exact.
  const Case cases[] = {
      {Krel::MakeLogString(true), "True", "booleans are capitalised words"},
      {Krel::MakeLogString(false), "False", ""},
      {Krel::MakeLogString(21600.0f), "21600", "a whole float has no decimals"},
      {Krel::MakeLogString(0.1f), "0.1", "shortest text of the float, not of its double widening"},
      {Krel::MakeLogString(0.016f), "0.016", ""},
      {Krel::MakeLogString(static_cast<double>(0.016f)), "0.01600000075995922", "the widened step keeps every digit"},
      {Krel::MakeLogString(2.0), "2", ""},
      {Krel::MakeLogString(-1.5), "-1.5", ""},
      {Krel::MakeLogString(1e21), "1e+21", "very large numbers take the exponent form"},
      {Krel::MakeLogString(0.0 / 0.0), "NaN", "no platform spelling of not-a-number"},
      {Krel::MakeLogString(-1.0 / 0.0), "-Infinity", ""},
      {Krel::MakeLogString(-42), "-42", ""},
      {Krel::MakeLogString('x'), "x", "a character is itself"},
      {Krel::MakeLogString(engine::Rect{0, 0, 1080, 1920}), "(x:0.00, y:0.00, width:1080.00, height:1920.00)",
       "types with ToString use it"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Text, c.Expected) << c.Why;
}

TEST(KrelLog, EachFunctionWritesItsLevel) {
  LogCapture capture;
  Krel::Log("level ", 1);
  Krel::LogWarning("level ", 2);
  Krel::LogError("level ", 3);
  auto lines = capture.Lines();
  // Guards the indexing below, which relies on lines being kept in the order they were written.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].Level, LogLevel::Information);
  EXPECT_EQ(lines[0].Message, "level 1");
  EXPECT_EQ(lines[1].Level, LogLevel::Warning);
  EXPECT_EQ(lines[1].Message, "level 2");
  EXPECT_EQ(lines[2].Level, LogLevel::Error);
  EXPECT_EQ(lines[2].Message, "level 3");
}

TEST(KrelFormatDouble, Settings) {
  struct Case {
    double Value;
    int RoundAt;
    int RoundTo;
    const char* Separator;
    bool ForceSign;
    const char* Shown;
  };
  // Rounding to a whole number comes before the size is judged: 999.6 becomes 1000, has four
  // digits and shows as "1.00K", while 999.4 stays "999". Halves round away from zero, so -2.5
  // gives "-3", and -0.3 gives "0" without a minus. RoundTo is an upper limit: 123456 with 5 shows
  // only the three decimals that thousands have. A forced plus appears on the shortened 1234 but
  // not on 5.
  const Case cases[] = {
      {1234, 4, 2, " ", true, "+1.23 K"},
      {1234, 4, 0, "", false, "1K"},
      {999.6, 4, 2, "", false, "1.00K"},
      {999.4, 4, 2, "", false, "999"},
      {2.5, 4, 2, "", false, "3"},
      {-2.5, 4, 2, "", false, "-3"},
      {12, 2, 2, "", false, "12Unused"},
      {5, 4, 2, "", true, "5"},
      {-1234, 4, 2, "", false, "-1.23K"},
      {-999, 4, 2, "", false, "-999"},
      {-0.3, 4, 2, "", false, "0"},
      {123456, 4, 5, "", false, "123.456K"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Krel::FormatDouble(c.Value, c.RoundAt, c.RoundTo, c.Separator, c.ForceSign), c.Shown) << c.Value;
  }
  EXPECT_EQ(Krel::FormatDouble(1234), "1.23K") << "the defaults are 4, 2, no separator, no sign";
  EXPECT_EQ(Krel::FormatDouble(std::nan("")), "NaN");
}

}  // namespace
}  // namespace game
