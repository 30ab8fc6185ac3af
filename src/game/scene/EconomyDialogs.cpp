/*
 * Builds the achievements and shop dialogs: a framed panel with a line of text at the top, a
 * scrolling column below it and a template for the column's rows. The two public functions create
 * the frame through the kit, then hand the panel component its labels, row template and row
 * parent. No rows are made here and most texts start blank, since both depend on the state of the
 * game. Sizes are tied together by hand, so moving one box usually means adjusting its neighbours.
 */
#include "game/scene/EconomyDialogs.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/scene/ScreenDialogs.h"
#include "game/scene/ScreenKit.h"
#include "game/scene/ScreenStyle.h"
#include "game/ui/AchievementsPanel.h"
#include "game/ui/Modal.h"
#include "game/ui/ShopOffer.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/TextRoom.h"

namespace game {

namespace {

constexpr engine::Vector2 ShopSize{1000, 1600};
constexpr float OfferHeight = 220;

// One boost on a card: name and ranks on the left over what it does, the price on a button
// on the right.
engine::Template OfferRow(const ScreenArt& art) {
  // The template outlives this call, so it captures a copy of the art and not a reference to the
  // caller's.
  return engine::Template("ShopOffer", [art](engine::SceneObject& object) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({0, OfferHeight});
    // Shadow and body are no raycast targets, so they take no touches meant for the button or the
    // list.
    kit::Paint(kit::Fill(object, "Shadow", 0, 8, 0, -8), style::CardShadow, 32).RaycastTarget = false;
    kit::Paint(kit::Fill(object, "Body"), style::Card, 32).RaycastTarget = false;
    auto& offer = object.AddComponent<ShopOffer>();
    constexpr float textWidth = 560;
    // The name spans 32 to 472 and the rank 482 to 592, the right edge of the effect text below.
    // The button takes the last 328 units, so the card must be at least 920 wide for the two to
    // stay apart.
    engine::RectTransform& nameRect = kit::Box(object, "Name", kit::TopLeft, {32, 20}, {textWidth - 120, 60});
    offer.Name = &kit::Text(nameRect, "",
                            {style::NameFont - 6, style::Ink, engine::FontWeight::Bold, engine::HorizontalAlignment::Left, 24, true});
    offer.Rank = &kit::Text(kit::Box(object, "Rank", kit::TopLeft, {32 + textWidth - 110, 24}, {110, 52}), "",
                            {style::SmallFont, style::InkSoft, engine::FontWeight::Bold, engine::HorizontalAlignment::Right, 18, true});
    engine::RectTransform& effectRect = kit::Box(object, "Effect", kit::TopLeft, {32, 88}, {textWidth, 112});
    engine::Label& effect = kit::Text(effectRect, "",
                                      {style::SmallFont - 2, style::HappyColor, engine::FontWeight::Bold,
                                       engine::HorizontalAlignment::Left, 18});
    effect.VerticalAlign = engine::VerticalAlignment::Top;
    offer.Effect = &effect;
    engine::RectTransform& buyRect = kit::Box(object, "BuyButton", kit::Right, {28, 0}, {300, 140});
    kit::PushButton buy = kit::Push(buyRect, art.Buy);
    offer.BuyButton = buy.Button;
    offer.Price = &kit::Text(kit::Fill(buy.FaceRect->GetSceneObject(), "Caption", 16, 8, 16, 18), "",
                             {style::BodyFont, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 20});
    // Larger text: the name and what the boost does grow, and the card with them.
    constexpr float nameRoom = 40;
    // With all the extra room given, the name is 100 high, the effect starts at 88 + 40 = 128 and
    // ends at 350, and the card is 220 + 150 = 370 high. That keeps the 20 units below the text
    // that the card has at normal size, which is why the card's share must remain the sum of both.
    constexpr float effectRoom = 110;
    auto& room = object.AddComponent<TextRoom>();
    room.Add(rect, 0, nameRoom + effectRoom);
    room.Add(nameRect, 0, nameRoom);
    room.Add(effectRect, nameRoom, effectRoom);
    room.Add(buyRect, 0, nameRoom);
  });
}

constexpr engine::Vector2 GoalsSize{1000, 1600};
constexpr float GoalHeight = 150;

// One goal: a round mark (green once reached), its name over what it asks and how far it
// is, and its reward at the right.
engine::Template GoalRow() {
  // Unlike the shop's row, this one has no component pointing at its labels; the child names are
  // the only handle it leaves on them, so keep them as they are.
  return engine::Template("Goal", [](engine::SceneObject& object) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({0, GoalHeight});
    kit::Paint(kit::Fill(object, "Body"), style::Card, 28).RaycastTarget = false;
    // A corner radius of half the side makes the square a circle. It starts in the colour the
    // panel is given for goals still open.
    kit::Paint(kit::Box(object, "Mark", kit::Left, {28, 0}, {56, 56}), style::Disabled, 28).RaycastTarget = false;
    engine::RectTransform& nameRect = kit::Box(object, "Name", kit::TopLeft, {112, 16}, {600, 58});
    kit::Text(nameRect, "", {style::NameFont - 8, style::Ink, engine::FontWeight::Bold, engine::HorizontalAlignment::Left, 22, true});
    // Both keep clear of the reward at the right.
    engine::RectTransform& detailRect = kit::Box(object, "Detail", kit::TopLeft, {112, 78}, {600, 56});
    kit::Text(detailRect, "", {style::SmallFont - 2, style::InkSoft, engine::FontWeight::Regular, engine::HorizontalAlignment::Left, 16, true});
    // Larger text: the name and the detail grow, and the card with them.
    constexpr float nameRoom = 40;
    // Same scheme as the shop's card: the detail moves from 78 to 118 and ends at 204 in a card
    // 220 high, leaving 16 below it as at normal size.
    constexpr float detailRoom = 30;
    auto& room = object.AddComponent<TextRoom>();
    room.Add(rect, 0, nameRoom + detailRoom);
    room.Add(nameRect, 0, nameRoom);
    room.Add(detailRect, nameRoom, detailRoom);
    kit::Text(kit::Box(object, "Reward", kit::Right, {28, 0}, {170, 60}), "",
              {style::SmallFont, style::HappyColor, engine::FontWeight::Bold, engine::HorizontalAlignment::Right, 18, true});
  });
}

}  // namespace

AchievementsPanel& BuildAchievementsDialog(engine::Scene& scene, const ScreenArt& art) {
  const auto built = kit::BuildPanelDialog<AchievementsPanel>(scene, art, AchievementsDialogName, 13, GoalsSize, "goals.title");
  AchievementsPanel& panel = *built.Component;
  engine::SceneObject& body = *built.Frame.Panel;
  // The 112 taken off the width leaves 56 free on each side. The box ends at 172 + 100 = 272, 18
  // above the list that starts at 290, so a taller summary needs a lower list.
  panel.Summary = &kit::Text(kit::Box(body, "Summary", kit::Top, {0, 172}, {GoalsSize.X - 112, 100}), "",
                             {style::SmallFont, style::InkSoft, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 18});
  panel.RowTemplate = GoalRow();
  panel.ReachedColour = style::HappyColor;
  panel.OpenColour = style::Disabled;
  engine::RectTransform& list = kit::Fill(body, "Goals", 0, 290, 0, 36);
  // Rows belong under the scroll view's Content; placed directly under the list they would not
  // scroll with it.
  panel.RowParent = kit::ScrollColumn(list, 14, 28).Content;
  return panel;
}

ShopPanel& BuildShopDialog(engine::Scene& scene, const ScreenArt& art) {
  const auto built = kit::BuildPanelDialog<ShopPanel>(scene, art, ShopDialogName, 13, ShopSize, "shop.title");
  ShopPanel& panel = *built.Component;
  engine::SceneObject& body = *built.Frame.Panel;
  engine::Label& balance = kit::Text(kit::Box(body, "Balance", kit::Top, {0, 172}, {ShopSize.X - 112, 120}), "",
                                     {style::SmallFont, style::InkSoft, engine::FontWeight::Bold,
                                      engine::HorizontalAlignment::Center, 18});
  panel.BalanceText = &balance;
  // This occupies 400 to 520, inside the area of the offers, which starts at 310, so it is not
  // meant to show together with them.
  panel.EmptyText = &kit::Caption(kit::Box(body, "Empty", kit::Top, {0, 400}, {ShopSize.X - 112, 120}),
                               "shop.empty",
                               {style::BodyFont, style::InkSoft, engine::FontWeight::Regular, engine::HorizontalAlignment::Center});
  panel.OfferTemplate = OfferRow(art);
  // The balance box ends at 172 + 120 = 292, which leaves the same gap of 18 as in the
  // achievements dialog.
  engine::RectTransform& list = kit::Fill(body, "Offers", 0, 310, 0, 36);
  panel.OfferParent = kit::ScrollColumn(list, 18, 28).Content;
  return panel;
}

}  // namespace game
