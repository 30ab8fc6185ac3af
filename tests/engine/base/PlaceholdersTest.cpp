// The named gaps of translatable texts: which braces are gaps, and how they are filled.
#include "engine/base/Placeholders.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(PlaceholdersTest, NamesEachGapOnceInOrderAndLeavesOtherBracesAsText) {
  struct Case {
    const char* Text;
    std::vector<std::string> Names;
  };
  const Case cases[] = {
      {"Sold for {amount}", {"amount"}},
      {"{count} × {name}, then {count} again", {"count", "name"}},
      {"no gaps { here } {Big} {} {a-b} {open", {}},
      {"{x_1}{y}", {"x_1", "y"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceholderNames(c.Text), c.Names) << c.Text;
}

TEST(PlaceholdersTest, FillsGapsWithValuesAndKeepsAGapWithoutOne) {
  EXPECT_EQ(FillPlaceholders("{name} sold for {amount}", {{"name", "Wood"}, {"amount", "1.2K"}}), "Wood sold for 1.2K");
  EXPECT_EQ(FillPlaceholders("{a}{a}", {{"a", "x"}}), "xx");
  // A value is put in as it is: braces inside it are never read as gaps.
  EXPECT_EQ(FillPlaceholders("{a} {b}", {{"a", "{b}"}, {"b", "2"}}), "{b} 2");
  EXPECT_EQ(FillPlaceholders("{missing} stays", {}), "{missing} stays");
}

}  // namespace
