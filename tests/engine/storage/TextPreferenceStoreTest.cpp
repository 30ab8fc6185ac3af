/*
 * Checks the store that keeps preferences as one text, using a slot in memory in place of real
 * storage. Open reads the slot through its first function and decodes the text; Save encodes the
 * values and hands them to the second. The tests follow values through a save and a reopen, then
 * feed in damaged texts and refused writes. Decode is also called directly, to check the exact
 * line and column it reports.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/storage/TextPreferenceStore.h"

using namespace engine;

namespace {

// A slot in memory that can be told to refuse writes, as a full browser storage does.
struct MemorySlot {
  // No value means nothing was ever saved, which opens as a new store without a notice. An empty
  // string is different: Decode rejects it as an empty save.
  std::optional<std::string> Text;
  bool Refuse = false;
  // Counts accepted writes only, since a refused one returns before it gets here.
  int Writes = 0;

  // Both functions hold a pointer to this object, so it must outlive every store opened on the
  // slot and stay where it is. The first string is the name that appears in messages.
  TextSlot Slot() {
    return {"local storage 'save'", [this] { return Text; },
            [this](const std::string& text) {
              if (Refuse) return false;
              ++Writes;
              Text = text;
              return true;
            }};
  }
};

}  // namespace

TEST(TextPreferenceStoreTest, EveryValueReadsBackExactlyAfterASave) {
  MemorySlot memory;
  {
    // The inner scope destroys the first store before the second opens, so what is read below can
    // only come from the slot's text.
    auto opened = TextPreferenceStore::Open(memory.Slot());
    ASSERT_TRUE(opened.Store);
    EXPECT_TRUE(opened.DamageNotice.empty());
    PreferenceStore& store = *opened.Store;
    store.SetInt("min", std::numeric_limits<std::int32_t>::min());
    store.SetInt("max", std::numeric_limits<std::int32_t>::max());
    store.SetFloat("third", 1.0f / 3);
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.SetFloat("huge", std::numeric_limits<float>::max());
    store.SetFloat("negative zero", -0.0f);
    store.SetFloat("infinite", std::numeric_limits<float>::infinity());
    // Keys and texts with the characters the form itself uses.
    store.SetString("tab\tkey\\", "line one\nline two\r\n\ttabbed \\t not an escape");
    store.SetString("empty", "");
    // The literal is split because 'c' is a hex digit and would otherwise be read as part of the
    // \xB6 escape.
    store.SetString("unicode", "Holz \xE2\x86\x92 St\xC3\xB6" "cke");
    ASSERT_TRUE(store.Save());
  }
  // One write for one Save: closing a store with nothing unsaved adds no second one.
  EXPECT_EQ(memory.Writes, 1);
  auto reopened = TextPreferenceStore::Open(memory.Slot());
  ASSERT_TRUE(reopened.Store);
  const PreferenceStore& store = *reopened.Store;
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<std::int32_t>::max());
  const std::pair<const char*, float> Floats[] = {{"third", 1.0f / 3},
                                                 {"tiny", std::numeric_limits<float>::denorm_min()},
                                                 {"huge", std::numeric_limits<float>::max()},
                                                 {"negative zero", -0.0f},
                                                 {"infinite", std::numeric_limits<float>::infinity()}};
  for (const auto& [key, value] : Floats) {
    // Bits are compared because -0.0f == 0.0f would hide a lost sign. The fallback 7 equals none
    // of the values, so a missing key fails as well.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(key, 7)), std::bit_cast<std::uint32_t>(value)) << key;
  }
  EXPECT_TRUE(std::signbit(store.GetFloat("negative zero", 1)));
  EXPECT_EQ(store.GetString("tab\tkey\\"), "line one\nline two\r\n\ttabbed \\t not an escape");
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("unicode"), "Holz \xE2\x86\x92 St\xC3\xB6" "cke");
  // Order of the keys is kept, as the file store keeps it.
  EXPECT_EQ(store.Values().begin()->first, "min");
  EXPECT_FALSE(store.HasUnsavedChanges());
}

TEST(TextPreferenceStoreTest, NothingSavedYetOpensEmpty) {
  MemorySlot memory;
  auto opened = TextPreferenceStore::Open(memory.Slot());
  ASSERT_TRUE(opened.Store);
  EXPECT_TRUE(opened.Store->Values().empty());
  EXPECT_TRUE(opened.DamageNotice.empty());
  // Opening alone must not write, even when the slot holds nothing.
  EXPECT_EQ(memory.Writes, 0);
}

TEST(TextPreferenceStoreTest, DamagedTextsAreNamedByLineAndColumn) {
  struct Case {
    const char* Why;
    const char* Text;
    int Line;
    int Column;
    const char* Error;
  };
  // Lines and columns count from 1, and a tab is one column. In "i\tlevel\t3" the type is column
  // 1, the key 3 to 7 and the value 9, so a text that stops there is reported at 10, just past its
  // end. 2147483648 is one above the largest 32-bit integer. For "1.5x" the column is that of the
  // first character that doesn't belong, 9 + 3 = 12.
  const Case Cases[] = {
      {"someone else's data", "{\"level\": 3}\n", 1, 1, "this is not a saved game of Idle Crafter"},
      {"an empty slot", "", 1, 1, "the save is empty"},
      {"cut off by hand", "idle-crafter preferences 1\ni\tlevel\t3", 2, 10, "the save ends in the middle of a line"},
      {"no value field", "idle-crafter preferences 1\ni\tlevel\n", 2, 1, "a line must read TYPE, tab, key, tab, value"},
      {"an unknown type", "idle-crafter preferences 1\nd\tlevel\t3\n", 2, 1, "unknown value type 'd'"},
      {"an integer too large", "idle-crafter preferences 1\ni\tlevel\t2147483648\n", 2, 9, "not a 32-bit integer"},
      {"a float with words after it", "idle-crafter preferences 1\nf\tspeed\t1.5x\n", 2, 12, "not a float"},
      {"a bad escape in a key", "idle-crafter preferences 1\ns\tna\\me\tx\n", 2, 5, "an unknown escape in the key"},
      {"a bad escape in a text", "idle-crafter preferences 1\ns\tname\tab\\q\n", 2, 10, "an unknown escape in the text"},
  };
  for (const Case& c : Cases) {
    TextDecodeResult decoded = TextPreferenceStore::Decode(c.Text, "save");
    EXPECT_FALSE(decoded.Ok) << c.Why;
    EXPECT_EQ(decoded.Line, c.Line) << c.Why;
    EXPECT_EQ(decoded.Column, c.Column) << c.Why;
    EXPECT_EQ(decoded.Error, "save:" + std::to_string(c.Line) + ":" + std::to_string(c.Column) + ": " + c.Error)
        << c.Why;
    // A failed decode hands out no values, not even those from lines before the damage.
    EXPECT_TRUE(decoded.Values.empty()) << c.Why;
  }
}

TEST(TextPreferenceStoreTest, ADamagedSaveIsKeptAsideAndANewGameBegins) {
  MemorySlot memory;
  memory.Text = "idle-crafter preferences 1\ni\tlevel\tthree\n";
  std::string handedOver;
  LogCapture capture;
  // The callback gets the unreadable text as it was and returns the name of the place where it was
  // kept; that name ends up in the notice for the player.
  auto opened = TextPreferenceStore::Open(memory.Slot(), [&](const std::string& text) {
    handedOver = text;
    return std::string("local storage 'save.damaged'");
  });
  ASSERT_TRUE(opened.Store);
  EXPECT_TRUE(opened.Store->Values().empty());
  // Also shows that opening leaves the damaged text in the slot; only a later save would replace
  // it.
  EXPECT_EQ(handedOver, *memory.Text);
  EXPECT_EQ(opened.DamageNotice,
            "Your save could not be read (local storage 'save':2:9: not a 32-bit integer); a new game began; the old "
            "save is kept as local storage 'save.damaged'.");
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST(TextPreferenceStoreTest, ARefusedWriteFailsTheSaveAndSaysWhy) {
  MemorySlot memory;
  auto opened = TextPreferenceStore::Open(memory.Slot());
  opened.Store->SetInt("level", 4);
  // Refusal starts after the value is set, so only the save itself can fail.
  memory.Refuse = true;
  LogCapture capture;
  EXPECT_FALSE(opened.Store->Save());
  // The change stays marked as unsaved, so a later Save still has something to write.
  EXPECT_TRUE(opened.Store->HasUnsavedChanges());
  EXPECT_TRUE(capture.Contains(
      "Store: cannot save into local storage 'save' (the browser refused the write; its storage may be full)"));
  EXPECT_FALSE(memory.Text.has_value());
}
