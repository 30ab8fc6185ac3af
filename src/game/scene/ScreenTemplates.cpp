#include "game/scene/ScreenTemplates.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VerticalLayout.h"
#include "game/scene/ProduceHint.h"
#include "game/scene/ScreenKit.h"
#include "game/scene/ScreenStyle.h"
#include "game/scene/TabCaption.h"
#include "game/ui/AddGeneratorEntry.h"
#include "game/ui/CraftingCanvas.h"
#include "game/ui/CraftingSlot.h"
#include "game/ui/FancyProgressBar.h"
#include "game/ui/GeneratorEntry.h"
#include "game/ui/ManagerRankEntry.h"
#include "game/ui/SafeAreaRect.h"
#include "game/ui/TabButton.h"
#include "game/ui/TextRoom.h"
#include "game/ui/UIParent.h"
#include "game/support/Texts.h"

namespace game {

namespace {

using engine::Vector2;
using kit::TextStyle;

// The most inputs a stage of the sheets has; rows and offers carry one slot for each.
constexpr int InputSlots = 3;

// How much taller the buttons of a row's right column grow with the text (see TextRoom).
constexpr float UpgradeRoom = 120;
constexpr float SellRoom = 130;
constexpr float ManagerRoom = 80;
constexpr float RightColumnRoom = UpgradeRoom + SellRoom + ManagerRoom;

const TextStyle OnButton{style::BodyFont, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center,
                         22, true};
// A price on a button: one line while it fits, else the words over the price, whose coin
// keeps to its amount.
const TextStyle PriceOnButton{style::BodyFont, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center,
                              22, false};

// One input slot: a tinted tile with the producer's icon and the amount a cycle needs in
// its corner. The first slot carries the "NEEDS" caption above the row of slots, so the
// caption goes whenever no input is shown.
CraftingSlot InputSlot(engine::SceneObject& parent, int index, Vector2 at, float side, bool tinted) {
  engine::RectTransform& root =
      kit::Box(parent, "Input" + std::to_string(index + 1), kit::TopLeft, at, {side, side}, kit::Center);
  CraftingSlot slot;
  slot.Root = &root.GetSceneObject();
  // The tile is the slot's control; the caption stands above it, on the row.
  engine::RectTransform& tile = kit::Fill(root.GetSceneObject(), "Tile");
  slot.Background = &kit::Paint(tile, tinted ? style::NormalColor : style::Paper, side * 0.22f);
  engine::RectTransform& icon = kit::Box(tile.GetSceneObject(), "Icon", kit::Center, {0, 6}, {side * 0.62f, side * 0.62f});
  slot.Icon = &kit::Picture(icon, {});
  engine::RectTransform& count = kit::Box(tile.GetSceneObject(), "Count", kit::BottomRight, {8, 2}, {side - 12, 36});
  slot.Count = &kit::Text(count, "", {style::TinyFont, style::Ink, engine::FontWeight::Bold,
                                      engine::HorizontalAlignment::Right, 18});
  // Larger text: the count grows upwards over the icon's lower corner.
  auto& room = root.GetSceneObject().AddComponent<TextRoom>();
  room.Add(count, 0, 28);
  if (index == 0) {
    engine::RectTransform& caption = kit::Box(root.GetSceneObject(), "NeedsCaption", kit::TopLeft, {0, -48}, {220, 48});
    // On the slots' top edge, clear of the progress bar's caption above.
    kit::Caption(caption, "row.needs", {style::TinyFont, style::InkSoft, engine::FontWeight::Bold,
                                 engine::HorizontalAlignment::Left, 16, true})
        .VerticalAlign = engine::VerticalAlignment::Bottom;
  }
  return slot;
}

// A progress bar's fill: a rounded strip that grows from the left with a bright dot on its
// leading edge, faded as a whole by its group.
FancyProgressBar::FillBar Fill(engine::SceneObject& bar, const char* name, float startAlpha) {
  // The holder covers the whole bar and carries the group, so one alpha value fades the strip and
  // its highlight together.
  engine::RectTransform& holder = kit::Fill(bar, name);
  auto& group = holder.GetSceneObject().AddComponent<engine::CanvasGroup>();
  group.Alpha = startAlpha;
  // Neither the group nor the two pictures in it take part in raycasts, so the fill does not catch
  // presses meant for something else.
  group.BlocksRaycasts = false;

  engine::SceneObject& strip = holder.GetScene().CreateObject("MainBar", &holder.GetSceneObject());
  auto& mainBar = strip.AddComponent<engine::RectTransform>();
  // Both anchors sit at x 0 and the size delta is zero, so the strip begins with no width but the
  // full height of the bar. The pivot on the left edge keeps that edge in place when the strip is
  // widened.
  mainBar.SetAnchors({0, 0}, {0, 1});
  mainBar.SetPivot({0, 0.5f});
  mainBar.SetSizeDelta({0, 0});
  mainBar.SetAnchoredPosition({0, 0});
  kit::Paint(mainBar, style::ProgressGreen, 20).RaycastTarget = false;

  // A radius of 13 on a 26 unit square makes a round dot. Its pivot is its centre, though it is
  // first placed with its left side on the bar's left edge.
  engine::RectTransform& highlight = kit::Box(holder.GetSceneObject(), "Highlight", kit::Left, {0, 0}, {26, 26}, kit::Center);
  kit::Paint(highlight, engine::Color{1, 1, 1, 0.85f}, 13).RaycastTarget = false;

  FancyProgressBar::FillBar fill;
  fill.MainBar = &mainBar;
  fill.Highlight = &highlight;
  fill.Group = &group;
  return fill;
}

// Puts a card's two layers on the parent. The shadow's top inset of 8 and bottom inset of -8 keep
// it as tall as the body but shift it down by 8, so a strip shows below. It is made before the
// body so that the body covers the rest; call this before adding the card's contents.
void Card(engine::SceneObject& parent, float radius) {
  kit::Paint(kit::Fill(parent, "Shadow", 0, 8, 0, -8), style::CardShadow, radius);
  kit::Paint(kit::Fill(parent, "Body"), style::Card, radius);
}

}  // namespace

engine::Template ScreenTemplates::TabPage(const std::string& tabName, const ScreenArt& art) {
  return engine::Template("Page_" + tabName, [art](engine::SceneObject& page) {
    auto& rect = page.AddComponent<engine::RectTransform>();
    rect.StretchToParent();
    page.AddComponent<engine::Canvas>();
    page.AddComponent<SafeAreaRect>();
    auto& crafting = page.AddComponent<CraftingCanvas>();

    // The rows scroll under the add-generator button; the room below the last row lets it
    // scroll clear of the button.
    engine::RectTransform& rows = kit::Fill(page, "Rows", 0, style::TopBarHeight, 0, style::TabBarHeight);
    engine::SceneObject& content = kit::ScrollColumn(rows, style::RowSpacing, style::Margin).Content->GetSceneObject();
    auto* list = content.GetComponent<engine::VerticalLayout>();
    list->Padding.Bottom = style::AddButtonBand + 20;
    // In a wide window the rows stand in as many columns of their designed width as fit.
    list->ColumnWidth = style::ScreenWidth - 2 * style::Margin;
    list->MostColumns = 3;

    // The add-generator button floats above the tab bar, centred: wide, gold, and marked
    // with a red badge while something in this tab can be bought.
    engine::RectTransform& addRoot = kit::Box(page, "AddGeneratorButton", kit::Bottom,
                                              {0, style::TabBarHeight + 18}, {660, 126}, kit::Center);
    kit::PushButton add = kit::Push(addRoot, art.Add);
    kit::PointerBelow(add);
    engine::RectTransform& caption = kit::Fill(add.FaceRect->GetSceneObject(), "Caption", 24, 6, 24, 16);
    kit::Caption(caption, "tab.new_crafter", {44, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 28});
    engine::RectTransform& alert = kit::Box(addRoot.GetSceneObject(), "Alert", kit::TopRight, {-14, -22}, {72, 72}, kit::Center);
    kit::Picture(alert, art.AlertBadge);
    alert.GetSceneObject().SetActive(false);

    // Where the rows would be: what a tab without rows makes first, hidden until then.
    engine::Label& empty = kit::Text(kit::Box(page, "EmptyHint", kit::Top, {0, style::TopBarHeight + 120}, {900, 260}), "",
                                     {style::BodyFont, style::InkSoft, engine::FontWeight::Bold,
                                      engine::HorizontalAlignment::Center, 26});
    empty.GetSceneObject().SetActive(false);
    // The header takes a line more at larger text; the rows and the hint start under it.
    engine::Ref<engine::RectTransform> rowsRef(&rows);
    engine::Ref<engine::RectTransform> emptyRef(empty.GetSceneObject().GetComponent<engine::RectTransform>());
    page.AddComponent<TextRoom>().Arrange([rowsRef, emptyRef](float textScale) {
      const float top = textScale > 1 ? style::LargeTextTopBarHeight : style::TopBarHeight;
      if (engine::RectTransform* rect = rowsRef.Get()) {
        rect->SetSizeDelta({0, -(top + style::TabBarHeight)});
        rect->SetAnchoredPosition({0, (style::TabBarHeight - top) * 0.5f});
      }
      if (engine::RectTransform* rect = emptyRef.Get()) kit::Place(*rect, kit::Top, {0, top + 120}, {900, 260});
    });
    crafting.EmptyHint = &empty;
    crafting.AddGeneratorButtonRoot = &addRoot;
    crafting.AddGeneratorButton = add.Button;
    crafting.AlertIcon = &alert.GetSceneObject();
    crafting.AlertIconRect = &alert;
    crafting.NormalUpButton = art.Add.Up;
    crafting.NormalDownButton = art.Add.Down;
    crafting.AlertUpButton = art.Alert.Up;
    crafting.AlertDownButton = art.Alert.Down;
    engine::Ref<CraftingCanvas> bound(&crafting);
    add.Button->OnClick.AddListener([bound] {
      if (bound) bound->ShowAddGeneratorModal();
    });
  });
}

engine::Template ScreenTemplates::TabButton(const ScreenArt& art) {
  return engine::Template("TabButton", [art](engine::SceneObject& object) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({230, style::TabBarHeight - 44});
    auto& tab = object.AddComponent<game::TabButton>();
    kit::PushButton push = kit::Push(rect, art.Plain);
    // The shown tab cannot be pressed; its "disabled" look is the gold of the selected tab.
    push.Button->Colors.Normal = style::TabTile;
    push.Button->Colors.Highlighted = style::TabTile;
    push.Button->Colors.Pressed = style::PaperDeep;
    push.Button->Colors.Disabled = style::TabSelected;
    push.Button->DisabledSprite = art.Plain.Up;

    engine::SceneObject& face = push.FaceRect->GetSceneObject();
    engine::RectTransform& icon = kit::Box(face, "Icon", kit::Top, {0, 14}, {96, 96});
    engine::Image& iconImage = kit::Picture(icon, {});
    engine::RectTransform& captionRect = kit::Box(face, "Caption", kit::Bottom, {0, 16}, {220, 42});
    engine::Label& caption = kit::Text(captionRect, "", {style::SmallFont, style::Ink, engine::FontWeight::Bold,
                                                         engine::HorizontalAlignment::Center, 20});
    // Larger text takes its room from the icon.
    constexpr float captionRoom = 40;
    auto& room = object.AddComponent<TextRoom>();
    room.Add(icon, 0, -captionRoom);
    room.Add(captionRect, 0, captionRoom);
    engine::RectTransform& alert = kit::Box(object, "Alert", kit::TopRight, {-6, -10}, {60, 60}, kit::Center);
    kit::Picture(alert, art.AlertBadge);
    alert.GetSceneObject().SetActive(false);

    // Over the whole button while the tab is locked: a press there says what opens the tab.
    engine::RectTransform& lockedRect = kit::Fill(object, "Locked");
    auto& lockedArea = lockedRect.GetSceneObject().AddComponent<engine::Graphic>();
    auto& locked = lockedRect.GetSceneObject().AddComponent<engine::Button>();
    locked.TargetGraphic = &lockedArea;
    locked.TintColors = false;
    lockedRect.GetSceneObject().SetActive(false);
    tab.LockedButton = &locked;

    tab.Root = &rect;
    tab.Icon = &iconImage;
    tab.Button = push.Button;
    tab.AlertIcon = &alert.GetSceneObject();
    tab.AlertIconRect = &alert;

    auto& label = object.AddComponent<TabCaption>();
    label.Caption = &caption;
    label.Button = push.Button;
    label.OpenColour = style::Ink;
    label.LockedColour = style::TabLockedIconColor;
  });
}

engine::Template ScreenTemplates::GeneratorRow(const ScreenArt& art) {
  return engine::Template("GeneratorRow", [art](engine::SceneObject& object) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({0, style::RowHeight});
    auto& row = object.AddComponent<GeneratorEntry>();
    engine::Ref<GeneratorEntry> bound(&row);

    // Everything the row shows sits on its card, which is what slides in after a purchase.
    engine::RectTransform& cardRect = kit::Fill(object, "Card");
    engine::SceneObject& card = cardRect.GetSceneObject();
    Card(card, style::CardRadius);
    auto& parts = object.AddComponent<UIParent>();
    parts.Children = std::vector<UIChildEntry>{{"root", engine::Ref<engine::Object>(&card)}};

    // The product: a big tile that makes one cycle when tapped, with the stock under the icon.
    engine::RectTransform& produceRect = kit::Box(card, "ProduceButton", kit::TopLeft, {24, 24}, {184, 304});
    kit::PushButton produce = kit::Push(produceRect, art.Plain);
    produce.Face->Color = style::NormalColor;
    engine::SceneObject& tile = produce.FaceRect->GetSceneObject();
    engine::RectTransform& output = kit::Box(tile, "Output", kit::Top, {0, 12}, {168, 196}, kit::Center);
    engine::RectTransform& outputIcon = kit::Box(output.GetSceneObject(), "Icon", kit::Top, {0, 0}, {128, 128});
    engine::RectTransform& outputCount = kit::Box(output.GetSceneObject(), "Count", kit::Bottom, {0, 0}, {168, 60});
    row.CraftingOutput.Root = &output.GetSceneObject();
    row.CraftingOutput.Icon = &kit::Picture(outputIcon, {});
    row.CraftingOutput.Count = &kit::Text(outputCount, "0", {44, style::Ink, engine::FontWeight::Bold,
                                                             engine::HorizontalAlignment::Center, 26, true});
    row.CraftingOutput.Background = produce.Face;
    row.OutputBackgroundImage = produce.Face;
    engine::RectTransform& badge = kit::Box(tile, "Badge", kit::Bottom, {0, 24}, {140, 54});
    engine::Image& badgeImage = kit::Paint(badge, style::MakeBlue, 27);
    badgeImage.RaycastTarget = false;
    engine::RectTransform& badgeText = kit::Fill(badge.GetSceneObject(), "Caption");
    auto& hint = object.AddComponent<ProduceHint>();
    hint.Row = bound;
    hint.Badge = &badgeImage;
    hint.Caption = &kit::Text(badgeText, TextOf(ProduceHint::ManualTextId),
                              {style::SmallFont, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center});
    hint.ManualColour = style::MakeBlue;
    hint.AutomaticColour = style::BuyGreen;

    // The middle column: name and level, rate, the cycle's progress, the inputs.
    constexpr float middle = 228;
    constexpr float middleWidth = 360;
    constexpr float rightWidth = 400;
    engine::RectTransform& nameRect = kit::Box(card, "Name", kit::TopLeft, {middle, 22}, {middleWidth, 62});
    row.NameText = &kit::Text(nameRect, "", {style::NameFont, style::Ink, engine::FontWeight::Bold,
                                             engine::HorizontalAlignment::Left, 28, true});
    // Shrinking where the rate is long.
    engine::RectTransform& rateRect = kit::Box(card, "Rate", kit::TopLeft, {middle, 84}, {middleWidth, 50});
    row.Rate = &kit::Text(rateRect, "", {34, style::HappyColor, engine::FontWeight::Bold, engine::HorizontalAlignment::Left, 22, true});
    engine::RectTransform& shortfall = kit::Box(rateRect.GetSceneObject(), "ShortfallMark", kit::Right, {0, 0}, {44, 44});
    kit::Picture(shortfall, art.AlertBadge);
    shortfall.GetSceneObject().SetActive(false);
    row.ShortfallMark = &shortfall.GetSceneObject();
    engine::RectTransform& effectRect = kit::Box(card, "UpgradeEffect", kit::TopLeft, {middle, 84}, {middleWidth, 44});
    row.UpgradeEffect = &kit::Text(effectRect, "", {style::TinyFont, style::InkSoft, engine::FontWeight::Regular,
                                                    engine::HorizontalAlignment::Right});

    engine::RectTransform& barRect = kit::Box(card, "Progress", kit::TopLeft, {middle, 138}, {middleWidth, 40}, kit::Center);
    kit::Paint(kit::Fill(barRect.GetSceneObject(), "Track"), style::TrackBrown, 20).RaycastTarget = false;
    auto& bar = barRect.GetSceneObject().AddComponent<FancyProgressBar>();
    bar.FillBarA = Fill(barRect.GetSceneObject(), "BarA", 1);
    bar.FillBarB = Fill(barRect.GetSceneObject(), "BarB", 0);
    bar.FadeLerpSpeed = style::ProgressFadeLerpSpeed;
    row.ProgressBar = &bar;
    engine::Label& waiting = kit::Text(kit::Fill(barRect.GetSceneObject(), "TapCaption", 12, 0, 12, 2), "",
                                       {style::TinyFont, style::Ink, engine::FontWeight::Bold,
                                        engine::HorizontalAlignment::Center, 16, true});
    hint.WaitingCaption = &waiting;

    for (int i = 0; i < InputSlots; ++i) {
      row.CraftingInputs.push_back(InputSlot(card, i, {middle + i * 124.0f, 216}, 110, true));
    }

    // Larger text takes room from the row's height: the name, the rate and the bar's caption
    // grow, what lies under them in the middle column moves down, and the tile grows so its
    // count can.
    auto& room = object.AddComponent<TextRoom>();
    constexpr float nameRoom = 64;
    constexpr float rateRoom = 40;
    constexpr float barRoom = 30;
    constexpr float needsRoom = 24;
    constexpr float middleRoom = nameRoom + rateRoom + barRoom + needsRoom;
    constexpr float rowRoom = std::max(middleRoom, RightColumnRoom);
    room.Add(rect, 0, rowRoom);
    room.Add(nameRect, 0, nameRoom);
    room.Add(rateRect, nameRoom, rateRoom);
    room.Add(effectRect, nameRoom, 0);
    room.Add(barRect, nameRoom + rateRoom + barRoom / 2, barRoom);
    for (const CraftingSlot& slot : row.CraftingInputs) {
      room.Add(*slot.Root->GetComponent<engine::RectTransform>(), middleRoom, 0);
    }
    room.Add(produceRect, 0, rowRoom);
    constexpr float countRoom = 60;
    room.Add(output, countRoom / 2, countRoom);
    room.Add(outputCount, 0, countRoom);

    // The right column: upgrade (green), sell (orange), hire a manager (violet).
    engine::RectTransform& upgradeRect = kit::Box(card, "UpgradeButton", kit::TopRight, {24, 24}, {rightWidth, 122});
    kit::PushButton upgrade = kit::Push(upgradeRect, art.Buy);
    kit::PointerBelow(upgrade);
    row.UpgradeButtonRoot = &upgradeRect;
    row.UpgradeButton = upgrade.Button;
    row.UpgradeCost = &kit::Text(kit::Fill(upgrade.FaceRect->GetSceneObject(), "Caption", 18, 8, 18, 18), "", PriceOnButton);

    engine::RectTransform& sellRect = kit::Box(card, "SellButton", kit::TopRight, {24, 158}, {rightWidth, 82});
    kit::PushButton sell = kit::Push(sellRect, art.Sell);
    kit::PointerBelow(sell);
    row.SellButtonRoot = &sellRect;
    row.SellButton = sell.Button;
    engine::SceneObject& sellFace = sell.FaceRect->GetSceneObject();
    // The word and the value share a line, which shrinks where the automatic sale makes the
    // button narrow, so the two never run into each other; larger text puts the value under
    // the word.
    row.SellValue = &kit::Text(kit::Fill(sellFace, "Value", 18, 9, 18, 17), "",
                               {34, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 20});

    // The automatic sale, at the left end of the sell button's place: its price until it is
    // bought, then a switch. The row narrows the sell button while it is shown.
    engine::RectTransform& autoRect =
        kit::Box(card, "AutoSellButton", kit::TopRight, {24 + rightWidth - style::AutoSellButtonWidth, 158},
                 {style::AutoSellButtonWidth, 82});
    kit::PushButton autoSell = kit::Push(autoRect, art.Plain);
    engine::SceneObject& autoFace = autoSell.FaceRect->GetSceneObject();
    engine::Label& autoCaption = kit::Text(kit::Fill(autoFace, "Caption", 8, 2, 8, 12), "",
                                           {28, style::Cream, engine::FontWeight::Bold,
                                            engine::HorizontalAlignment::Center, 16});
    autoCaption.LineSpacing = 0.82f;
    // Its two lines are its line feed's: a narrow button shrinks them rather than break the
    // price from its coin, and the coin keeps to the tight line.
    autoCaption.WordWrap = false;
    autoCaption.SpriteScale = 0.82f;
    row.AutoSellButton = autoSell.Button;
    row.AutoSellButtonRoot = &autoRect;
    row.AutoSellFace = autoSell.Face;
    row.AutoSellCaption = &autoCaption;
    row.AutoSellGap = 12;
    row.AutoSellOnColour = style::BuyGreen;
    row.AutoSellOffColour = style::Disabled;
    row.AutoSellPriceColour = style::SellOrange;

    engine::RectTransform& managerRoot = kit::Box(card, "Manager", kit::TopRight, {24, 252}, {rightWidth, 82});
    engine::RectTransform& managerRect = kit::Fill(managerRoot.GetSceneObject(), "ManagerButton");
    // The automation is bought once and makes the crafter run by itself, so it is blue, as
    // what makes things is, and says so: no one would take it for the managers beside it.
    kit::PushButton manager = kit::Push(managerRect, art.Make);
    row.ManagerButtonRoot = &managerRoot.GetSceneObject();
    row.ManagerButton = manager.Button;
    // Two lines, "Automate:" over the price, as large as the button allows.
    engine::Label& managerText = kit::Text(kit::Fill(manager.FaceRect->GetSceneObject(), "Caption", 14, 2, 14, 12), "",
                                           {30, style::Cream, engine::FontWeight::Bold,
                                            engine::HorizontalAlignment::Center, 18});
    managerText.LineSpacing = 0.9f;
    managerText.WordWrap = false;
    managerText.SpriteScale = 0.82f;
    row.ManagerButtonText = &managerText;

    // The manager list: the next manager's portrait and the count hired, at the right end
    // of the automation button's place (the row widens it once automation is bought).
    engine::RectTransform& listRect =
        kit::Box(card, "ManagerListButton", kit::TopRight, {24, 252}, {style::ManagerListButtonWidth, 82});
    kit::PushButton list = kit::Push(listRect, art.Plain);
    list.Face->Color = style::TabTile;
    engine::SceneObject& listFace = list.FaceRect->GetSceneObject();
    row.ManagerListPortrait = &kit::Picture(kit::Box(listFace, "Portrait", kit::Left, {10, -4}, {64, 64}), {});
    row.ManagerListPortrait->RaycastTarget = false;
    // Clear of the alert badge on the button's upper right corner, so it never covers the count.
    row.ManagerListText = &kit::Text(kit::Fill(listFace, "Caption", 80, 2, 30, 12), "",
                                     {34, style::Ink, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 18, true});
    engine::RectTransform& listAlert = kit::Box(listRect.GetSceneObject(), "Alert", kit::TopRight, {-10, -14}, {44, 44}, kit::Center);
    kit::Picture(listAlert, art.AlertBadge).RaycastTarget = false;
    listAlert.GetSceneObject().SetActive(false);
    row.ManagerListButton = list.Button;

    // Larger text makes the right column's buttons taller, each below the one above it; the
    // row grows by the more of its two columns' growth.
    room.Add(upgradeRect, 0, UpgradeRoom);
    room.Add(sellRect, UpgradeRoom, SellRoom);
    room.Add(autoRect, UpgradeRoom, SellRoom);
    room.Add(managerRoot, UpgradeRoom + SellRoom, ManagerRoom);
    room.Add(listRect, UpgradeRoom + SellRoom, ManagerRoom);

    row.ManagerListButtonRoot = &listRect;
    row.ManagerListAlert = &listAlert.GetSceneObject();
    row.ManagerListGap = 12;

    row.HardBlockedPunchUpDelay = style::HardBlockedPunchUpDelay;
    row.HappyColor = style::HappyColor;
    row.SadColor = style::SadColor;
    row.SadTextColor = style::SadInk;
    row.WarningColor = style::WarningColor;
    row.NormalColor = style::NormalColor;
    row.OutputLerpSpeed = style::OutputLerpSpeed;

    produce.Button->OnClick.AddListener([bound] {
      if (bound) bound->OnGenerateButtonClicked();
    });
    upgrade.Button->OnClick.AddListener([bound] {
      if (bound) bound->OnUpgradeButtonClicked();
    });
    sell.Button->OnClick.AddListener([bound] {
      if (bound) bound->OnSellButtonClicked();
    });
    autoSell.Button->OnClick.AddListener([bound] {
      if (bound) bound->OnAutoSellButtonClicked();
    });
    manager.Button->OnClick.AddListener([bound] {
      if (bound) bound->OnManagerButtonClicked();
    });
    list.Button->OnClick.AddListener([bound] {
      if (bound) bound->OnManagerListButtonClicked();
    });
  });
}

engine::Template ScreenTemplates::Offer(const ScreenArt& art) {
  return engine::Template("Offer", [art](engine::SceneObject& object) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({0, 214});
    auto& entry = object.AddComponent<AddGeneratorEntry>();
    Card(object, 32);

    engine::RectTransform& output = kit::Box(object, "Output", kit::Left, {22, 0}, {156, 156}, kit::Center);
    entry.CraftingOutput.Root = &output.GetSceneObject();
    entry.CraftingOutput.Background = &kit::Paint(output, style::NormalColor, 32);
    entry.CraftingOutput.Icon =
        &kit::Picture(kit::Box(output.GetSceneObject(), "Icon", kit::Center, {0, 0}, {112, 112}), {});

    engine::RectTransform& nameRect = kit::Box(object, "Name", kit::TopLeft, {198, 20}, {380, 60});
    entry.NameText = &kit::Text(nameRect, "", {44, style::Ink, engine::FontWeight::Bold, engine::HorizontalAlignment::Left, 26, true});
    for (int i = 0; i < InputSlots; ++i) {
      entry.CraftingInputs.push_back(InputSlot(object, i, {198 + i * 104.0f, 116}, 92, false));
    }
    // Larger text: the name grows, the inputs under it move down, and the card with them.
    // The inputs move further than the name grows: their caption above them grows too.
    constexpr float nameRoom = 48;
    constexpr float needsRoom = 40;
    auto& room = object.AddComponent<TextRoom>();
    room.Add(rect, 0, nameRoom + needsRoom);
    room.Add(nameRect, 0, nameRoom);
    for (const CraftingSlot& slot : entry.CraftingInputs) {
      room.Add(*slot.Root->GetComponent<engine::RectTransform>(), nameRoom + needsRoom, 0);
    }

    engine::RectTransform& buyRect = kit::Box(object, "BuyButton", kit::Right, {22, 0}, {300, 132});
    kit::PushButton buy = kit::Push(buyRect, art.Buy);
    kit::PointerBelow(buy);
    entry.Button = buy.Button;
    entry.ButtonRoot = &buyRect;
    entry.CostText = &kit::Text(kit::Fill(buy.FaceRect->GetSceneObject(), "Caption", 14, 8, 14, 18), "", OnButton);
  });
}

engine::Template ScreenTemplates::ManagerRank() {
  return engine::Template("ManagerRank", [](engine::SceneObject& object) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({0, style::ManagerRankHeight});
    auto& entry = object.AddComponent<ManagerRankEntry>();
    Card(object, 32);
    engine::RectTransform& portrait = kit::Box(object, "Portrait", kit::Left, {20, 0}, {128, 128}, kit::Center);
    kit::Paint(portrait, style::NormalColor, 28).RaycastTarget = false;
    entry.Portrait = &kit::Picture(kit::Fill(portrait.GetSceneObject(), "Icon", 10, 10, 10, 10), {});
    entry.Portrait->RaycastTarget = false;
    // The name and the price share the first line; the boosts may take two under them.
    engine::RectTransform& nameRect = kit::Box(object, "Name", kit::TopLeft, {170, 22}, {350, 56});
    entry.NameText = &kit::Text(nameRect, "", {style::BodyFont, style::Ink, engine::FontWeight::Bold, engine::HorizontalAlignment::Left, 22, true});
    entry.CostText = &kit::Text(kit::Box(object, "Cost", kit::TopLeft, {530, 28}, {210, 46}), "",
                                {style::TinyFont, style::Ink, engine::FontWeight::Bold, engine::HorizontalAlignment::Right, 16, true});
    engine::RectTransform& boostRect = kit::Box(object, "Boosts", kit::TopLeft, {170, 84}, {570, 76});
    entry.BoostText = &kit::Text(boostRect, "",
                                 {style::TinyFont, style::InkSoft, engine::FontWeight::Regular, engine::HorizontalAlignment::Left, 16});
    entry.BoostText->VerticalAlign = engine::VerticalAlignment::Top;
    engine::RectTransform& badge = kit::Box(object, "State", kit::Right, {22, 0}, {150, 60});
    entry.StateBadge = &kit::Paint(badge, style::Disabled, 30);
    entry.StateBadge->RaycastTarget = false;
    entry.StateText = &kit::Text(kit::Fill(badge.GetSceneObject(), "Caption", 6, 0, 6, 2), "",
                                 {style::TinyFont, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 16, true});
    // Larger text: the name and the boosts grow, and the card with them.
    constexpr float nameRoom = 40;
    constexpr float boostRoom = 60;
    auto& room = object.AddComponent<TextRoom>();
    room.Add(rect, 0, nameRoom + boostRoom);
    room.Add(nameRect, 0, nameRoom);
    room.Add(boostRect, nameRoom, boostRoom);
    room.Add(badge, 0, 24);
  });
}

engine::Template ScreenTemplates::SettingRow(const ScreenArt& art) {
  return engine::Template("SettingRow", [art](engine::SceneObject& object) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({0, style::SettingRowHeight});
    Card(object, 32);
    engine::RectTransform& caption = kit::Box(object, "Caption", kit::Left, {36, 0}, {420, style::SettingRowHeight - 30});
    kit::Text(caption, "", {style::BodyFont, style::Ink, engine::FontWeight::Bold, engine::HorizontalAlignment::Left, 26});
    engine::RectTransform& buttonRect =
        kit::Box(object, "Button", kit::Right, {22, 0}, {440, style::SettingRowHeight - 36});
    kit::PushButton button = kit::Push(buttonRect, art.Make);
    kit::Text(kit::Fill(button.FaceRect->GetSceneObject(), "Value", 16, 8, 16, 18), "", OnButton);
    // Larger text: a long caption takes two lines, so the row grows, and its button with it.
    constexpr float captionRoom = 90;
    auto& room = object.AddComponent<TextRoom>();
    room.Add(rect, 0, captionRoom);
    room.Add(caption, 0, captionRoom);
    room.Add(buttonRect, 0, captionRoom / 2);
  });
}

}  // namespace game
