/*
 * Checks how a child is looked up by id in the table of a UIParent. Each test fills Children, or
 * leaves it unset, calls Get with a type, and compares the returned pointer and the error lines
 * logged. A missing table or id logs an error, while an entry whose object is gone or of another
 * kind gives null silently.
 */
#include "game/ui/UIParent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"

using namespace engine;
using game::UIChildEntry;
using game::UIParent;

namespace {

class Marker : public Component {};

struct UIParentFixture : ::testing::Test {
  Engine engine;
  SceneObject& row = engine.GetScene().CreateObject("GeneratorRow");
  SceneObject& root = engine.GetScene().CreateObject("Root", &row);
  Marker& marker = root.AddComponent<Marker>();
  UIParent& parent = row.AddComponent<UIParent>();
  // Declared last, so it starts after the scene is built and Errors sees only what is logged from
  // then on.
  LogCapture capture;

  std::vector<std::string> Errors() const { return capture.Messages(LogLevel::Error); }
};

}  // namespace

TEST_F(UIParentFixture, FindsObjectsOfTheAskedKindByExactId) {
  parent.Children = std::vector<UIChildEntry>{{"root", Ref<Object>(root)}, {"mark", Ref<Object>(marker)}};
  EXPECT_EQ(parent.Get<SceneObject>("root"), &root);
  EXPECT_EQ(parent.Get<Marker>("mark"), &marker);
  EXPECT_EQ(parent.Get<Component>("mark"), &marker) << "a base class of the object is its kind too";
  EXPECT_TRUE(Errors().empty());
}

TEST_F(UIParentFixture, ObjectOfAnotherKindIsNoneWithoutAnErrorLine) {
  parent.Children = std::vector<UIChildEntry>{{"root", Ref<Object>(root)}, {"root", Ref<Object>(marker)}};
  // The first entry with the id decides; the second is never looked at.
  EXPECT_EQ(parent.Get<Marker>("root"), nullptr);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(UIParentFixture, MissingIdIsReportedWithItsText) {
  parent.Children = std::vector<UIChildEntry>{{"Root", Ref<Object>(root)}};
  EXPECT_EQ(parent.Get<SceneObject>("root"), nullptr) << "ids compare case-sensitively";
  EXPECT_EQ(Errors(), std::vector<std::string>{"no child 'root' found on GeneratorRow"});
}

TEST_F(UIParentFixture, MissingTableIsReportedApartFromAnEmptyOne) {
  // Children has not been assigned yet, which counts as no table; the empty vector assigned next
  // is a table without the id and has its own message.
  EXPECT_EQ(parent.Get<SceneObject>("root"), nullptr);
  parent.Children = std::vector<UIChildEntry>{};
  EXPECT_EQ(parent.Get<SceneObject>("root"), nullptr);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"no children set for GeneratorRow",
                                                "no child 'root' found on GeneratorRow"}));
}

TEST_F(UIParentFixture, DestroyedObjectReadsAsNone) {
  parent.Children = std::vector<UIChildEntry>{{"mark", Ref<Object>(marker)}};
  // The entry stays in the table, so the id is still found and only its reference reads as null.
  Destroy(marker);
  EXPECT_EQ(parent.Get<Marker>("mark"), nullptr);
  EXPECT_TRUE(Errors().empty());
}
