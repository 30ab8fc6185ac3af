#include "game/scene/MainScreen.h"

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayout.h"
#include "game/config/Configurations.h"
#include "game/core/Game.h"
#include "game/world/World.h"
#include "game/progression/AutoSale.h"
#include "game/scene/ScreenArt.h"
#include "game/scene/EconomyDialogs.h"
#include "game/scene/ScreenDialogs.h"
#include "game/scene/ScreenKit.h"
#include "game/scene/ScreenStyle.h"
#include "game/scene/ScreenTemplates.h"
#include "game/scene/StatisticsDialog.h"
#include "game/ui/AchievementsPanel.h"
#include "game/ui/AddGeneratorEntry.h"
#include "game/ui/AddGeneratorModal.h"
#include "game/ui/BotMark.h"
#include "game/ui/CatchUpOverlay.h"
#include "game/ui/GameUI.h"
#include "engine/ui/FocusScope.h"
#include "game/ui/KeyboardShortcuts.h"
#include "game/ui/ManagerListPanel.h"
#include "game/ui/Modal.h"
#include "game/ui/PrestigePanel.h"
#include "game/ui/SafeAreaRect.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/StatisticsPanel.h"
#include "game/ui/TextRoom.h"
#include "game/ui/Toast.h"
#include "game/support/Texts.h"
#include "game/ui/TranslatedLabel.h"

namespace game {

namespace {

using engine::Vector2;
using kit::BuildDialog;
using kit::BuildPanelDialog;
using kit::BuildTitledDialog;
using kit::CloseButton;
using kit::Dialog;
using kit::DialogTitle;
using kit::RootCanvas;

// How far the top and bottom bars reach beyond the safe area, behind a notch or the
// rounded corners; off screen on a phone without them.
constexpr float BarOverhang = 400;

// Behind the column, over the whole window: a quiet colour for the sides of a window wider
// than the column, with a soft edge so the column reads as a page lying on a desk.
void BuildBackdrop(engine::Scene& scene) {
  // Made straight from the factory and not through RootCanvas, so its scaler is not switched to
  // Column and the fill is not held to the column's width. The order of -100 keeps it behind the
  // main canvas at 0.
  engine::Canvas& canvas = engine::UiFactory::CreateCanvas(scene, MainScreen::BackdropName, -100);
  engine::SceneObject& root = canvas.GetSceneObject();
  kit::Paint(kit::Fill(root, "Desk"), style::Backdrop).RaycastTarget = false;
}

// Makes a frame that fills its parent and carries a SafeAreaRect. Bars and pills are pinned to
// this frame and not to the canvas, so they follow whatever area the component gives it.
engine::RectTransform& SafeFrame(engine::SceneObject& parent, const char* name) {
  engine::RectTransform& frame = kit::Fill(parent, name);
  frame.GetSceneObject().AddComponent<SafeAreaRect>();
  return frame;
}

// Inline sprites of the labels: every currency's icon under its id, as the amounts write them.
void ShareCurrencyIcons(engine::Engine& engine, game::World& world) {
  engine::UiSystem::Of(engine).InlineSprites().SetFallback([handle = engine::Ref<game::World>(&world)](const std::string& name) {
    const game::World* live = handle.Get();
    if (!live || !live->Configs) return engine::Sprite();
    auto found = live->Configs->Currencies.find(name);
    return found == live->Configs->Currencies.end() ? engine::Sprite() : found->second->Icon;
  });
}

// The panels the header's square buttons open, from the left.
enum class HeaderSlot { Settings, Statistics, Prestige, Count };

// The left edge of a header button: the buttons keep to the multiplier on the right.
float HeaderButtonX(HeaderSlot slot) {
  // Slots count back from the right, and adding one gap at the end puts the last button's right
  // edge on rightEnd. With a size of 100 and a gap of 10, for example, the step is 110: Settings
  // starts 320 left of rightEnd, Statistics 210 and Prestige 100. A new slot before Count moves
  // the others left. Settings has to stay the first slot, because the money counter's width is
  // measured up to it.
  const float step = style::HeaderButtonSize + style::HeaderButtonGap;
  const float rightEnd = style::ScreenWidth - style::Margin - style::MultiplierWidth - style::HeaderButtonGap;
  const auto fromRight = static_cast<float>(static_cast<int>(HeaderSlot::Count) - static_cast<int>(slot));
  return rightEnd - fromRight * step + style::HeaderButtonGap;
}

// One of the square buttons between the money counter and the multiplier; each opens a
// panel. A caption, when given, sits under a smaller icon.
kit::PushButton HeaderButton(engine::SceneObject& bar, const char* name, HeaderSlot slot, const engine::Sprite& icon,
                             const ScreenArt& art, engine::Label** caption = nullptr) {
  // Pinned from the right, so that in a wide window they stay beside the multiplier.
  engine::RectTransform& rect = kit::Box(
      bar, name, kit::TopRight,
      {style::ScreenWidth - HeaderButtonX(slot) - style::HeaderButtonSize, 50 + (150 - style::HeaderButtonSize) / 2},
      {style::HeaderButtonSize, style::HeaderButtonSize});
  kit::PushButton push = kit::Push(rect, art.Header);
  engine::SceneObject& face = push.FaceRect->GetSceneObject();
  if (!caption) {
    kit::Picture(kit::Fill(face, "Icon", 16, 12, 16, 22), icon).RaycastTarget = false;
    return push;
  }
  engine::RectTransform& iconRect = kit::Fill(face, "Icon", 30, 8, 30, 52);
  kit::Picture(iconRect, icon).RaycastTarget = false;
  engine::RectTransform& captionRect = kit::Band(face, "Caption", kit::Edge::Bottom, 56);
  *caption = &kit::Text(captionRect, "", {36, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 22, true});
  captionRect.SetAnchoredPosition({0, 12});
  // Larger text takes its room from the icon.
  auto& room = rect.GetSceneObject().AddComponent<TextRoom>();
  room.Add(iconRect, -20, -40);
  room.Add(captionRect, 0, 40);
  return push;
}

struct TopBarButtons {
  engine::Button* SellAll;
  engine::Button* Shop;
  engine::Button* NextGoal;
  engine::Label* NextGoalText;
  engine::Button* Settings;
  engine::Button* Statistics;
  engine::Button* Prestige;
  engine::Label* PrestigeCaption;
  engine::SceneObject* PrestigeAlert;
};

TopBarButtons BuildTopBar(engine::SceneObject& screen, GameUI& ui, const ScreenArt& art) {
  engine::RectTransform& frame = SafeFrame(screen, "TopBar");
  engine::SceneObject& bar = frame.GetSceneObject();
  engine::RectTransform& shadow = kit::Band(bar, "Shadow", kit::Edge::Top, style::TopBarHeight + 8, BarOverhang);
  kit::Paint(shadow, style::ChocolateDark, 44);
  engine::RectTransform& backdrop = kit::Band(bar, "Backdrop", kit::Edge::Top, style::TopBarHeight, BarOverhang);
  kit::Paint(backdrop, style::Chocolate, 44);

  // The money counter: a dark pill with the money icon and the amount, where sold goods fly to.
  const float moneyWidth = HeaderButtonX(HeaderSlot::Settings) - style::HeaderButtonGap - style::Margin;
  engine::RectTransform& money = kit::Box(bar, "Money", kit::TopLeft, {style::Margin, 50}, {moneyWidth, 150});
  kit::Paint(money, style::ChocolateDark, 75).RaycastTarget = false;
  // Narrow insets: with three buttons beside it the pill is short, and the amount needs the room.
  engine::Label& amount = kit::Text(kit::Fill(money.GetSceneObject(), "VimblesText", 26, 0, 20, 0), "",
                                    {style::MoneyFont, style::Cream, engine::FontWeight::Bold,
                                     engine::HorizontalAlignment::Left, 40});
  amount.WordWrap = false;
  amount.SpriteScale = 1.0f;
  ui.VimblesText = &amount;
  ui.VimbleSprayLerpTarget = &kit::Box(money.GetSceneObject(), "SprayTarget", kit::Left, {26 + 42, 0}, {12, 12}, kit::Center);

  // The multiplier: how much one press of an upgrade button buys. Its colour changes with it.
  engine::RectTransform& multiplierRect =
      kit::Box(bar, "MultiplierButton", kit::TopRight, {style::Margin, 44}, {style::MultiplierWidth, 162});
  kit::PushButton multiplier = kit::Push(multiplierRect, art.Multipliers.front());
  engine::SceneObject& face = multiplier.FaceRect->GetSceneObject();
  engine::RectTransform& multiplierHint = kit::Box(face, "Hint", kit::Top, {0, 16}, {style::MultiplierWidth - 32, 40});
  kit::Caption(multiplierHint, "header.per_press", {style::TinyFont, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 18, true});
  engine::RectTransform& multiplierCaption = kit::Box(face, "Caption", kit::Top, {0, 54}, {style::MultiplierWidth - 32, 78});
  ui.UpgradeMultiplierText = &kit::Text(multiplierCaption, "",
                                        {48, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 28});
  ui.UpgradeMultiplierButton = multiplier.Button;
  engine::Ref<GameUI> bound(&ui);
  multiplier.Button->OnClick.AddListener([bound] {
    if (bound) bound->IncrementUpgradeMultiplier();
  });

  TopBarButtons buttons{};
  kit::PushButton settings = HeaderButton(bar, MainScreen::SettingsButtonName, HeaderSlot::Settings, art.Gear, art);
  buttons.Settings = settings.Button;
  kit::PushButton prestige =
      HeaderButton(bar, MainScreen::PrestigeButtonName, HeaderSlot::Prestige, art.Star, art, &buttons.PrestigeCaption);
  buttons.Prestige = prestige.Button;
  engine::RectTransform& alert = kit::Box(prestige.Rect->GetSceneObject(), "Alert", kit::TopRight, {-8, -10}, {48, 48}, kit::Center);
  kit::Picture(alert, art.AlertBadge).RaycastTarget = false;
  alert.GetSceneObject().SetActive(false);
  buttons.PrestigeAlert = &alert.GetSceneObject();
  kit::PushButton statistics = HeaderButton(bar, MainScreen::StatisticsButtonName, HeaderSlot::Statistics, art.Chart, art);
  buttons.Statistics = statistics.Button;

  // Sell all: every product's surplus at once, by the automatic sale's rule.
  engine::RectTransform& sellAllRect = kit::Box(bar, MainScreen::SellAllButtonName, kit::TopRight,
                                                {style::Margin, style::HeaderStripTop},
                                                {style::SellAllWidth, style::HeaderStripHeight});
  kit::PushButton sellAll = kit::Push(sellAllRect, art.Sell);
  kit::Caption(kit::Fill(sellAll.FaceRect->GetSceneObject(), "Caption", 12, 2, 12, 12), "header.sell_all",
            {style::SmallFont + 4, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 20, true});
  engine::Ref<engine::SceneObject> sellAllSource(&sellAllRect.GetSceneObject());
  sellAll.Button->OnClick.AddListener([sellAllSource, world = ui.World] {
    if (world && world->AutoSale) world->AutoSale->SellAllSurplus(sellAllSource);
  });
  buttons.SellAll = sellAll.Button;

  // The prestige shop, beside Sell all.
  engine::RectTransform& shopRect =
      kit::Box(bar, MainScreen::ShopButtonName, kit::TopRight,
               {style::Margin + style::SellAllWidth + style::HeaderButtonGap, style::HeaderStripTop},
               {style::ShopButtonWidth, style::HeaderStripHeight});
  kit::PushButton shop = kit::Push(shopRect, art.Header);
  kit::Caption(kit::Fill(shop.FaceRect->GetSceneObject(), "Caption", 12, 2, 12, 12), "header.shop",
            {style::SmallFont + 4, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 20, true});
  buttons.Shop = shop.Button;

  // The next goal, on the rest of the line; a tap opens the list of goals.
  const float goalWidth = style::ScreenWidth - 2 * style::Margin - style::SellAllWidth - style::ShopButtonWidth -
                          2 * style::HeaderButtonGap;
  engine::RectTransform& goalRect = kit::Box(bar, MainScreen::NextGoalButtonName, kit::TopLeft,
                                             {style::Margin, style::HeaderStripTop}, {goalWidth, style::HeaderStripHeight});
  kit::Paint(goalRect, style::ChocolateDark, style::HeaderStripHeight / 2);
  auto& goalButton = goalRect.GetSceneObject().AddComponent<engine::Button>();
  goalButton.TintColors = false;
  // Two lines rather than letters too small to read: a goal's words are long.
  buttons.NextGoalText = &kit::Text(kit::Fill(goalRect.GetSceneObject(), "Caption", 28, 0, 20, 4), "",
                                    {style::SmallFont - 2, style::Cream, engine::FontWeight::Bold,
                                     engine::HorizontalAlignment::Left, 16});
  buttons.NextGoal = &goalButton;

  // Larger text: three lines instead of two (see the style's sizes). Every rectangle goes
  // back to its place of the two lines when the text returns to its normal size.
  struct Placed {
    engine::Ref<engine::RectTransform> Rect;
    kit::Pin Pin;
    Vector2 Offset;
    Vector2 Size;
    Vector2 LargeOffset;
    Vector2 LargeSize;
    kit::Pin LargePin;
  };
  const float stripTop = style::LargeTextStripTop;
  const float stripHeight = style::LargeTextStripHeight;
  const float squareStep = style::HeaderButtonSize + style::HeaderButtonGap;
  const float multiplierTextWidth = style::LargeTextMultiplierWidth - 32;
  std::vector<Placed> placed{
      {&money, kit::TopLeft, {style::Margin, 50}, {moneyWidth, 150}, {style::Margin, 50},
       {style::ScreenWidth - 2 * style::Margin - style::LargeTextMultiplierWidth - style::HeaderButtonGap, 150}, kit::TopLeft},
      {&multiplierRect, kit::TopRight, {style::Margin, 44}, {style::MultiplierWidth, 162}, {style::Margin, 44},
       {style::LargeTextMultiplierWidth, style::LargeTextMultiplierHeight}, kit::TopRight},
      {&multiplierHint, kit::Top, {0, 16}, {style::MultiplierWidth - 32, 40}, {0, 12}, {multiplierTextWidth, 50}, kit::Top},
      {&multiplierCaption, kit::Top, {0, 54}, {style::MultiplierWidth - 32, 78}, {0, 62}, {multiplierTextWidth, 94}, kit::Top},
      {&sellAllRect, kit::TopRight, {style::Margin, style::HeaderStripTop}, {style::SellAllWidth, style::HeaderStripHeight},
       {style::Margin, stripTop}, {style::SellAllWidth, stripHeight}, kit::TopRight},
      {&shopRect, kit::TopRight, {style::Margin + style::SellAllWidth + style::HeaderButtonGap, style::HeaderStripTop},
       {style::ShopButtonWidth, style::HeaderStripHeight},
       {style::Margin + style::SellAllWidth + style::HeaderButtonGap, stripTop}, {style::ShopButtonWidth, stripHeight}, kit::TopRight},
      {&goalRect, kit::TopLeft, {style::Margin, style::HeaderStripTop}, {goalWidth, style::HeaderStripHeight},
       {style::Margin, style::LargeTextGoalTop}, {style::ScreenWidth - 2 * style::Margin, style::LargeTextGoalHeight}, kit::TopLeft},
  };
  const std::pair<kit::PushButton*, HeaderSlot> squares[] = {
      {&settings, HeaderSlot::Settings}, {&statistics, HeaderSlot::Statistics}, {&prestige, HeaderSlot::Prestige}};
  for (const auto& [square, slot] : squares) {
    const Vector2 size{style::HeaderButtonSize, style::HeaderButtonSize};
    placed.push_back({square->Rect, kit::TopRight,
                      {style::ScreenWidth - HeaderButtonX(slot) - style::HeaderButtonSize, 50 + (150 - style::HeaderButtonSize) / 2},
                      size, {style::Margin + static_cast<float>(static_cast<int>(slot)) * squareStep, stripTop}, size, kit::TopLeft});
  }
  engine::Ref<engine::RectTransform> shadowRef(&shadow);
  engine::Ref<engine::RectTransform> backdropRef(&backdrop);
  bar.AddComponent<TextRoom>().Arrange([placed, shadowRef, backdropRef](float textScale) {
    const bool large = textScale > 1;
    for (const Placed& item : placed) {
      if (engine::RectTransform* rect = item.Rect.Get()) {
        if (large) {
          kit::Place(*rect, item.LargePin, item.LargeOffset, item.LargeSize);
        } else {
          kit::Place(*rect, item.Pin, item.Offset, item.Size);
        }
      }
    }
    const float height = large ? style::LargeTextTopBarHeight : style::TopBarHeight;
    if (engine::RectTransform* rect = shadowRef.Get()) rect->SetSizeDelta({0, height + 8 + BarOverhang});
    if (engine::RectTransform* rect = backdropRef.Get()) rect->SetSizeDelta({0, height + BarOverhang});
  });

  for (std::size_t i = 0; i < style::UpgradeMultipliers.size(); ++i) {
    ui.UpgradeMultipliers.push_back(
        {style::UpgradeMultipliers[i].Multiplier, art.Multipliers[i].Up, art.Multipliers[i].Down});
  }
  return buttons;
}

// Makes the bar and an empty row, but no buttons. GameUI receives the row as tabButtonsRoot along
// with a button template, and the layout set here then spaces and stretches whatever is put into
// it.
void BuildTabBar(engine::SceneObject& screen, GameUI& ui) {
  engine::RectTransform& frame = SafeFrame(screen, "TabBar");
  engine::SceneObject& bar = frame.GetSceneObject();
  kit::Paint(kit::Band(bar, "Shadow", kit::Edge::Bottom, style::TabBarHeight + 8, BarOverhang), style::CardShadow, 44);
  kit::Paint(kit::Band(bar, "Backdrop", kit::Edge::Bottom, style::TabBarHeight, BarOverhang), style::Card, 44);
  // The row is 24 lower than the bar, which keeps the buttons away from its edges, and is then
  // shifted by 4.
  engine::RectTransform& tabs = kit::Band(bar, "Tabs", kit::Edge::Bottom, style::TabBarHeight - 24);
  tabs.SetAnchoredPosition({0, 4});
  auto& row = tabs.GetSceneObject().AddComponent<engine::HorizontalLayout>();
  row.Padding = {style::Margin, style::Margin, 14, 10};
  row.Spacing = 16;
  row.ExpandChildrenAlong = true;
  row.StretchChildrenAcross = true;
  ui.tabButtonsRoot = &tabs;
}

// A short line on a dark pill, on a canvas of its own, that comes and goes by itself and
// never takes presses: where and how large the pill is, and how far its text keeps from
// the pill's ends.
struct PillPlace {
  kit::Pin Pin;
  Vector2 Offset;
  Vector2 Size;
  float Radius;
  float TextInset;
  // Whether it hangs from the header, which takes a line more at larger text.
  bool UnderHeader = false;
};

struct Pill {
  engine::SceneObject* Frame;
  engine::CanvasGroup* Group;
  engine::Label* Text;
};

Pill BuildPill(engine::Scene& scene, const char* name, int sortOrder, const PillPlace& place,
               engine::Color colour = style::ChocolateDark) {
  engine::Canvas& canvas = RootCanvas(scene, name, sortOrder);
  engine::RectTransform& frame = SafeFrame(canvas.GetSceneObject(), "Frame");
  auto& group = frame.GetSceneObject().AddComponent<engine::CanvasGroup>();
  engine::RectTransform& pill = kit::Box(frame.GetSceneObject(), "Pill", place.Pin, place.Offset, place.Size);
  engine::Image& paint = kit::Paint(pill, colour, place.Radius);
  paint.RaycastTarget = false;
  if (place.UnderHeader) {
    // A mark this small grows as a whole with the text, and hangs from the header's foot.
    engine::Ref<engine::RectTransform> pillRef(&pill);
    engine::Ref<engine::Image> paintRef(&paint);
    frame.GetSceneObject().AddComponent<TextRoom>().Arrange([pillRef, paintRef, place](float textScale) {
      const float down = textScale > 1 ? style::LargeTextHeaderExtra : 0;
      if (engine::RectTransform* rect = pillRef.Get()) {
        kit::Place(*rect, place.Pin, {place.Offset.X, place.Offset.Y + down}, {place.Size.X * textScale, place.Size.Y * textScale});
      }
      if (engine::Image* image = paintRef.Get()) image->CornerRadius = place.Radius * textScale;
    });
  }
  engine::Label& text = kit::Text(kit::Fill(pill.GetSceneObject(), "Text", place.TextInset, 0, place.TextInset, 0), "",
                                  {style::NameFont, style::Cream, engine::FontWeight::Bold,
                                   engine::HorizontalAlignment::Center, 24});
  return {&frame.GetSceneObject(), &group, &text};
}

Toast& BuildToast(engine::Scene& scene, const char* name, int sortOrder, const PillPlace& place) {
  const Pill pill = BuildPill(scene, name, sortOrder, place);
  auto& toast = pill.Frame->AddComponent<Toast>();
  toast.Text = pill.Text;
  toast.Group = pill.Group;
  return toast;
}

// The hint line that a press of a locked tab shows just above the tab bar. It also says
// what Export and Import did, which are pressed inside the settings dialog, so it lies above
// every dialog: a message that shows only once its dialog is closed is read too late. It is
// tall enough for three lines, since an exported file is named with its whole folder.
void BuildHint(engine::Scene& scene, GameUI& ui) {
  ui.Hint = &BuildToast(scene, MainScreen::HintName, MainScreen::MessageSortOrder,
                        {kit::Bottom, {0, style::TabBarHeight + 24}, {1000, 170}, 60, 40});
}

// The marks under the header lie across its lower edge, between the money counter and the
// first row's card, so that they cover neither a caption nor a button.
constexpr float MarkTop = style::TopBarHeight - 38;
constexpr float MarkHeight = 60;

// The mark an autosave or Ctrl+S shows for a moment in the top corner, above the dialogs like
// the hint.
void BuildSavedMark(engine::Scene& scene, GameUI& ui) {
  ui.SavedMark = &BuildToast(scene, MainScreen::SavedMarkName, MainScreen::MessageSortOrder + 1,
                             {kit::TopRight, {style::Margin, MarkTop}, {190, MarkHeight}, MarkHeight / 2, 14, true});
}

// The mark that stands under the money bar's left end while the balance bot plays, in the
// blue of the buttons that make things: the bot is making them now.
void BuildBotMark(engine::Scene& scene, Game& game) {
  const Pill pill = BuildPill(scene, MainScreen::BotMarkName, MainScreen::MessageSortOrder,
                              {kit::TopLeft, {style::Margin, MarkTop}, {400, MarkHeight}, MarkHeight / 2, 18, true}, style::MakeBlue);
  TranslatedLabel::Follow(*pill.Text, BotMark::CaptionId);
  BotMark& mark = pill.Frame->AddComponent<BotMark>();
  mark.Group = pill.Group;
  mark.Game = &game;
}

AddGeneratorModal& BuildAddGeneratorDialog(engine::Scene& scene, const ScreenArt& art) {
  constexpr Vector2 size{1000, 1480};
  const auto built = BuildPanelDialog<AddGeneratorModal>(scene, art, MainScreen::AddGeneratorDialogName, 10, size, "add_crafter.title");
  const Dialog& dialog = built.Frame;
  AddGeneratorModal& modal = *built.Component;
  modal.AddGeneratorModalRoot = dialog.Panel;
  modal.CanvasGroup = dialog.Group;
  modal.AddGeneratorEntryTemplate = ScreenTemplates::Offer(art);
  engine::RectTransform& list = kit::Fill(*dialog.Panel, "Offers", 0, 168, 0, 130);
  modal.EntryParent = kit::ScrollColumn(list, 18, 28).Content;
  engine::Label& hint = kit::Caption(kit::Band(*dialog.Panel, "Hint", kit::Edge::Bottom, 120), AddGeneratorModal::MoreToComeHintId,
                                  {style::SmallFont, style::InkSoft, engine::FontWeight::Regular, engine::HorizontalAlignment::Center});
  hint.WordWrap = true;
  modal.Hint = &hint;
  return modal;
}

// The manager list of one generator: the next manager on a card with the hire button, and
// every rank of the list below it.
ManagerListPanel& BuildManagerListDialog(engine::Scene& scene, const ScreenArt& art) {
  constexpr Vector2 size{1000, 1440};
  // The title names the generator whose list is open; the panel writes it.
  const auto built = BuildPanelDialog<ManagerListPanel>(scene, art, MainScreen::ManagerListDialogName, 12, size, "");
  const Dialog& dialog = built.Frame;
  ManagerListPanel& panel = *built.Component;
  panel.RankTemplate = ScreenTemplates::ManagerRank();
  panel.HiredColour = style::HappyColor;
  panel.NextColour = style::MakeBlue;
  panel.LaterColour = style::Disabled;
  panel.Title = dialog.Panel->Find("Header/Title")->GetComponent<engine::Label>();

  engine::RectTransform& card = kit::Box(*dialog.Panel, "Next", kit::Top, {0, 180}, {size.X - 64, 520});
  kit::Paint(kit::Fill(card.GetSceneObject(), "Shadow", 0, 8, 0, -8), style::CardShadow, 36).RaycastTarget = false;
  kit::Paint(kit::Fill(card.GetSceneObject(), "Body"), style::Card, 36).RaycastTarget = false;
  engine::SceneObject& next = card.GetSceneObject();
  engine::RectTransform& portrait = kit::Box(next, "Portrait", kit::TopLeft, {28, 28}, {232, 232});
  kit::Paint(portrait, style::NormalColor, 40).RaycastTarget = false;
  panel.NextPortrait = &kit::Picture(kit::Fill(portrait.GetSceneObject(), "Icon", 16, 16, 16, 16), {});
  panel.NextPortrait->RaycastTarget = false;
  constexpr float textLeft = 290;
  const float textWidth = size.X - 64 - textLeft - 28;
  engine::RectTransform& nameRect = kit::Box(next, "Name", kit::TopLeft, {textLeft, 24}, {textWidth, 64});
  panel.NextName = &kit::Text(nameRect, "",
                              {style::NameFont, style::Ink, engine::FontWeight::Bold, engine::HorizontalAlignment::Left, 26, true});
  engine::RectTransform& rankRect = kit::Box(next, "Rank", kit::TopLeft, {textLeft, 92}, {textWidth, 44});
  panel.NextRank = &kit::Text(rankRect, "",
                              {style::SmallFont, style::InkSoft, engine::FontWeight::Bold, engine::HorizontalAlignment::Left, 18, true});
  engine::RectTransform& boostsRect = kit::Box(next, "Boosts", kit::TopLeft, {textLeft, 148}, {textWidth, 136});
  panel.NextBoosts = &kit::Text(boostsRect, "",
                                {style::BodyFont, style::HappyColor, engine::FontWeight::Bold, engine::HorizontalAlignment::Left, 20});
  panel.NextBoosts->VerticalAlign = engine::VerticalAlignment::Top;
  engine::RectTransform& noteRect = kit::Box(next, "Note", kit::TopLeft, {28, 290}, {size.X - 64 - 56, 48});
  panel.NextNote = &kit::Text(noteRect, "",
                              {style::SmallFont, style::InkSoft, engine::FontWeight::Regular, engine::HorizontalAlignment::Left, 18, true});
  engine::RectTransform& hireRect = kit::Box(next, ManagerListPanel::HireButtonName, kit::Bottom, {0, 36}, {640, 132}, kit::Bottom);
  kit::PushButton hire = kit::Push(hireRect, art.Buy);
  panel.HireButtonRoot = &hireRect.GetSceneObject();
  panel.HireButton = hire.Button;
  panel.HireCost = &kit::Text(kit::Fill(hire.FaceRect->GetSceneObject(), "Caption", 20, 8, 20, 18), "",
                              {44, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 22, true});
  engine::Ref<ManagerListPanel> bound(&panel);
  hire.Button->OnClick.AddListener([bound] {
    if (bound) bound->Hire();
  });

  engine::RectTransform& ranksCaption = kit::Box(*dialog.Panel, "RanksCaption", kit::TopLeft, {48, 724}, {size.X - 96, 48});
  kit::Caption(ranksCaption, "managers.every_rank", {style::TinyFont, style::InkSoft, engine::FontWeight::Bold});
  engine::RectTransform& list = kit::Fill(*dialog.Panel, "Ranks", 0, 776, 0, 36);
  panel.RankParent = kit::ScrollColumn(list, 18, 32).Content;

  // Larger text: the next manager's card grows with its texts, and the panel with it, so the
  // list of ranks keeps its height under the card.
  constexpr float nameRoom = 40;
  constexpr float rankRoom = 24;
  constexpr float boostsRoom = 100;
  constexpr float noteRoom = 24;
  constexpr float cardRoom = nameRoom + rankRoom + boostsRoom + noteRoom;
  constexpr float captionRoom = 24;
  TextRoom& room = kit::DialogRoom(dialog, cardRoom + captionRoom);
  room.Add(card, 0, cardRoom);
  room.Add(nameRect, 0, nameRoom);
  room.Add(rankRect, nameRoom, rankRoom);
  room.Add(boostsRect, nameRoom + rankRoom, boostsRoom);
  room.Add(noteRect, nameRoom + rankRoom + boostsRoom, noteRoom);
  room.Add(ranksCaption, cardRoom, captionRoom);
  // The list is stretched over the panel: its top moves down and its bottom stays.
  room.Add(list, (cardRoom + captionRoom) / 2, -(cardRoom + captionRoom));
  return panel;
}

// Larger text makes room in the prestige dialog from the top down: each block grows, and
// everything under it moves down by as much (in TextRoom's units).
struct PrestigeRoom {
  TextRoom& Room;
  float Below = 0;  // how far the next block moves down

  void Block(engine::RectTransform& rect, float grows) {
    Room.Add(rect, Below, grows);
    Below += grows;
  }
};

// A labelled block of the prestige dialog: a small caption over a paragraph.
engine::Label& PrestigeParagraph(engine::SceneObject& panel, const char* name, const char* captionId, float top,
                                 float height, engine::Color colour, PrestigeRoom& room) {
  constexpr float width = 1000 - 2 * 56;
  engine::RectTransform& captionRect = kit::Box(panel, std::string(name) + "Caption", kit::TopLeft, {56, top}, {width, 40});
  kit::Caption(captionRect, captionId, {style::TinyFont, colour, engine::FontWeight::Bold, engine::HorizontalAlignment::Left, 18, true});
  engine::RectTransform& textRect = kit::Box(panel, name, kit::TopLeft, {56, top + 44}, {width, height});
  engine::Label& text = kit::Text(textRect, "",
                                  {style::SmallFont + 4, style::Ink, engine::FontWeight::Regular,
                                   engine::HorizontalAlignment::Left, 20});
  // Under its caption, however many lines it takes.
  text.VerticalAlign = engine::VerticalAlignment::Top;
  room.Block(captionRect, 24);
  room.Block(textRect, height / 2);
  return text;
}

// One of the two multiplier tiles: what every crafter's output is multiplied by.
engine::Label& MultiplierTile(engine::SceneObject& panel, const char* name, const char* captionId, float x,
                              engine::Color colour, TextRoom& room, float moves) {
  constexpr float captionRoom = 24;
  constexpr float valueRoom = 80;
  engine::RectTransform& tile = kit::Box(panel, name, kit::TopLeft, {x, 250}, {360, 230});
  kit::Paint(tile, colour, 40).RaycastTarget = false;
  engine::RectTransform& captionRect = kit::Box(tile.GetSceneObject(), "Caption", kit::Top, {0, 18}, {320, 40});
  kit::Caption(captionRect, captionId, {style::TinyFont, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 16, true});
  engine::RectTransform& valueRect = kit::Box(tile.GetSceneObject(), "Value", kit::Top, {0, 66}, {320, 140});
  room.Add(tile, moves, captionRoom + valueRoom);
  room.Add(captionRect, 0, captionRoom);
  room.Add(valueRect, captionRoom, valueRoom);
  return kit::Text(valueRect, "", {120, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 40, true});
}

PrestigePanel& BuildPrestigeDialog(engine::Scene& scene, const ScreenArt& art) {
  constexpr Vector2 size{1000, 1500};
  const auto built = BuildPanelDialog<PrestigePanel>(scene, art, MainScreen::PrestigeDialogName, 14, size, "prestige.title");
  PrestigePanel& panel = *built.Component;
  engine::SceneObject& body = *built.Frame.Panel;
  auto& textRoom = body.AddComponent<TextRoom>();
  PrestigeRoom room{textRoom};
  engine::RectTransform& intro = kit::Box(body, "Intro", kit::Top, {0, 176}, {size.X - 112, 56});
  kit::Caption(intro, "prestige.intro",
            {style::SmallFont, style::InkSoft, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 18, true});
  room.Block(intro, 24);
  panel.MultiplierNow = &MultiplierTile(body, "Now", "prestige.output_now", 56, style::InkSoft, textRoom, room.Below);
  panel.MultiplierAfter = &MultiplierTile(body, "After", "prestige.output_after", size.X - 56 - 360, style::AddGold, textRoom, room.Below);
  engine::RectTransform& arrow = kit::Box(body, "Arrow", kit::Top, {0, 295}, {120, 140});
  kit::Text(arrow, ">", {96, style::Ink, engine::FontWeight::Bold, engine::HorizontalAlignment::Center});
  textRoom.Add(arrow, room.Below, 104);
  room.Below += 104;
  panel.KeepText = &PrestigeParagraph(body, "Keep", "prestige.you_keep", 510, 170, style::HappyColor, room);
  panel.LoseText = &PrestigeParagraph(body, "Lose", "prestige.you_lose", 740, 150, style::SadInk, room);
  panel.GainText = &PrestigeParagraph(body, "Gain", "prestige.brings", 930, 150, style::MakeBlue, room);
  engine::RectTransform& price = kit::Box(body, "Price", kit::TopLeft, {56, 1140}, {size.X - 112, 120});
  panel.PriceText = &kit::Text(price, "", {style::BodyFont, style::Ink, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 20});
  room.Block(price, 60);
  // The panel grows by all of it; the confirm button keeps to its foot.
  kit::DialogRoom(built.Frame, room.Below);

  engine::RectTransform& rect = kit::Box(body, MainScreen::PrestigeConfirmButtonName, kit::Bottom, {0, 48}, {760, 150}, kit::Bottom);
  kit::PushButton confirm = kit::Push(rect, art.Add);
  panel.ConfirmButton = confirm.Button;
  panel.ConfirmCaption = &kit::Text(kit::Fill(confirm.FaceRect->GetSceneObject(), "Caption", 24, 8, 24, 18), "",
                                    {52, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 26, true});
  engine::Ref<PrestigePanel> bound(&panel);
  confirm.Button->OnClick.AddListener([bound] {
    if (bound) bound->OnConfirmPressed();
  });
  return panel;
}

SettingsPanel& BuildSettingsDialog(engine::Scene& scene, const ScreenArt& art) {
  // Tall enough for every row at once (the settings and the save's rows), so that none
  // hides below the fold; the list still scrolls if more come.
  constexpr Vector2 size{1000, 1720};
  const auto built = BuildPanelDialog<SettingsPanel>(scene, art, MainScreen::SettingsDialogName, 15, size, "settings.title");
  SettingsPanel& panel = *built.Component;
  panel.RowTemplate = ScreenTemplates::SettingRow(art);
  engine::RectTransform& list = kit::Fill(*built.Frame.Panel, "Rows", 0, 168, 0, 40);
  panel.RowParent = kit::ScrollColumn(list, 18, 28).Content;
  return panel;
}

StatisticsPanel& BuildStatisticsDialog(engine::Scene& scene, const ScreenArt& art) {
  constexpr Vector2 size{1000, 1560};
  const auto built = BuildPanelDialog<StatisticsPanel>(scene, art, MainScreen::StatisticsDialogName, 16, size, "statistics.title");
  BuildStatisticsContent(*built.Component, *built.Frame.Panel, size);
  return *built.Component;
}

// The list of keys, over everything, opened with "?" and closed by any key or a tap. It holds
// the controller's buttons too, shown in place of the keys while a controller is plugged in.
Dialog BuildKeysOverlay(engine::Scene& scene, const ScreenArt& art) {
  // The panel grows with the longer list, so a key added to it never runs over the panel's edge.
  constexpr float lineHeight = 92;
  constexpr float spacing = 4;
  const auto lines = static_cast<float>(std::max(KeyboardShortcuts::KeyLines().size(), KeyboardShortcuts::PadLines().size()));
  const Vector2 size{1000, 190 + lines * (lineHeight + spacing) + 40};
  Dialog dialog = BuildTitledDialog(scene, art, MainScreen::KeysOverlayName, 30, size, KeyboardShortcuts::KeysTitleId);
  // Larger text: each line grows, so that a long one takes two lines instead of shrinking,
  // and the panel with them.
  constexpr float lineRoom = 60;
  TextRoom& room = kit::DialogRoom(dialog, lines * lineRoom);
  auto list = [&](const char* name, const std::vector<std::string>& texts) {
    engine::RectTransform& rect = kit::Fill(*dialog.Panel, name, 56, 190, 56, 40);
    auto& column = rect.GetSceneObject().AddComponent<engine::VerticalLayout>();
    column.Spacing = spacing;
    column.StretchChildrenAcross = true;
    for (const std::string& line : texts) {
      engine::RectTransform& row = kit::Box(rect.GetSceneObject(), "Line", kit::TopLeft, {0, 0}, {0, lineHeight});
      kit::Text(row, line, {style::BodyFont - 4, style::Ink, engine::FontWeight::Regular, engine::HorizontalAlignment::Left, 24});
      room.Add(row, 0, lineRoom);
    }
    return &rect.GetSceneObject();
  };
  list("Lines", KeyboardShortcuts::KeyLines());
  list("PadLines", KeyboardShortcuts::PadLines())->SetActive(false);
  return dialog;
}

Dialog BuildIdleProgressDialog(engine::Scene& scene, const ScreenArt& art, engine::Label*& details,
                                engine::Label*& more) {
  constexpr Vector2 size{900, 960};
  Dialog dialog = BuildDialog(scene, MainScreen::IdleProgressDialogName, 20, size);
  DialogTitle(*dialog.Panel, "welcome.title", size.X + 150);
  engine::RectTransform& text = kit::Fill(*dialog.Panel, "Details", 64, 180, 64, 500);
  details = &kit::Text(text, "", {style::NameFont, style::Ink, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 28});
  engine::RectTransform& moreText = kit::Fill(*dialog.Panel, "More", 64, 470, 64, 220);
  more = &kit::Text(moreText, "", {style::BodyFont, style::InkSoft, engine::FontWeight::Regular, engine::HorizontalAlignment::Center, 24});

  engine::RectTransform& rect = kit::Box(*dialog.Panel, "ContinueButton", kit::Bottom, {0, 56}, {440, 140}, kit::Bottom);
  kit::PushButton proceed = kit::Push(rect, art.Buy);
  kit::Caption(kit::Fill(proceed.FaceRect->GetSceneObject(), "Caption", 0, 0, 0, 12), "welcome.continue",
            {52, style::Cream, engine::FontWeight::Bold, engine::HorizontalAlignment::Center});
  engine::Ref<Modal> bound(dialog.Modal);
  proceed.Button->OnClick.AddListener([bound] {
    if (bound) bound->Hide();
  });
  return dialog;
}

// Over everything while a long absence is caught up: a shade that takes every tap and a
// small card with a bar. Hidden at the start; the catch-up's reports show it.
CatchUpOverlay& BuildCatchUpOverlay(engine::Scene& scene) {
  constexpr engine::Vector2 cardSize{820, 300};
  constexpr engine::Vector2 trackSize{700, 56};
  engine::Canvas& canvas = RootCanvas(scene, MainScreen::CatchUpOverlayName, 40);
  engine::SceneObject& root = canvas.GetSceneObject();
  auto& group = root.AddComponent<engine::CanvasGroup>();
  kit::Paint(kit::Fill(root, "Shade"), style::Shade);
  kit::Paint(kit::Box(root, "CardShadow", kit::Center, {0, -12}, cardSize), style::Shade, 40).RaycastTarget = false;
  engine::RectTransform& card = kit::Box(root, "Card", kit::Center, {0, 0}, cardSize);
  kit::Paint(card, style::Paper, 40).RaycastTarget = false;
  kit::Caption(kit::Box(card.GetSceneObject(), "Caption", kit::Top, {0, 44}, {cardSize.X - 80, 70}), CatchUpOverlay::CaptionId,
            {style::NameFont, style::Ink, engine::FontWeight::Bold, engine::HorizontalAlignment::Center, 24, true});
  engine::RectTransform& track = kit::Box(card.GetSceneObject(), "Track", kit::Top, {0, 136}, trackSize);
  kit::Paint(track, style::TrackBrown, trackSize.Y / 2).RaycastTarget = false;
  engine::RectTransform& fill = kit::Box(track.GetSceneObject(), "Fill", kit::Left, {0, 0}, {trackSize.Y, trackSize.Y});
  kit::Paint(fill, style::ProgressGreen, trackSize.Y / 2).RaycastTarget = false;
  engine::Label& percent =
      kit::Text(kit::Box(card.GetSceneObject(), "Percent", kit::Bottom, {0, 26}, {300, 60}), "",
                {style::SmallFont, style::InkSoft, engine::FontWeight::Regular, engine::HorizontalAlignment::Center});

  // While it shows, no key reaches the screen beneath.
  root.AddComponent<engine::FocusScope>();
  auto& overlay = root.AddComponent<CatchUpOverlay>();
  overlay.Group = &group;
  overlay.Fill = &fill;
  overlay.Percent = &percent;
  overlay.FullWidth = trackSize.X;
  overlay.MinimumWidth = trackSize.Y;
  overlay.SetProgress(1);
  return overlay;
}

}  // namespace

MainScreen MainScreen::Build(engine::Engine& engine, Game& game) {
  engine::Scene& scene = engine.GetScene();
  game::World& world = game.World;
  ShareCurrencyIcons(engine, world);
  const ScreenArt art = ScreenArt::Load(engine.GetResources());

  engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.AddComponent<engine::Camera>().OrthographicSize = 5;
  engine::EventSystem& events = engine::UiFactory::CreateEventSystem(scene);

  BuildBackdrop(scene);
  engine::Canvas& canvas = RootCanvas(scene, RootName, 0);
  // The main screen, alone of the canvases, uses the width of a wide window: the dialogs and
  // messages keep to the column in its middle, where the eye is.
  auto* scaler = canvas.GetSceneObject().GetComponent<engine::CanvasScaler>();
  scaler->WideMaximumWidth = style::WideScreenWidth;
  scaler->WideFromAspect = style::WideFromAspect;
  engine::SceneObject& screen = canvas.GetSceneObject();
  kit::Paint(kit::Fill(screen, "Background"), style::Paper).RaycastTarget = false;
  auto& ui = screen.AddComponent<GameUI>();
  ui.World = &world;
  ui.Engine = &engine;
  ui.EventSystem = &events;
  ui.VimbleLerpSpeed = style::VimbleLerpSpeed;
  ui.TabButtonTemplate = ScreenTemplates::TabButton(art);
  ui.GeneratorEntryTemplate = ScreenTemplates::GeneratorRow(art);
  ui.TabLockedIcon = art.Lock;
  ui.TabLockedIconColor = style::TabLockedIconColor;
  engine::Resources& resources = engine.GetResources();
  for (const style::TabStyle& tab : style::Tabs) {
    ui.CraftingTabDefinitions.push_back(
        {tab.Name, tab.Caption, resources.LoadSprite(tab.Icon), ScreenTemplates::TabPage(tab.Name, art)});
  }
  const TopBarButtons header = BuildTopBar(screen, ui, art);
  BuildTabBar(screen, ui);
  BuildHint(scene, ui);
  BuildSavedMark(scene, ui);
  BuildBotMark(scene, game);

  MainScreen built;
  built.UI = &ui;
  built.AddGeneratorModal = &BuildAddGeneratorDialog(scene, art);
  ui.AddGeneratorModal = built.AddGeneratorModal;
  built.AddGeneratorModal->Screen = &ui;
  built.AddGeneratorModal->World = &world;
  built.ManagerList = &BuildManagerListDialog(scene, art);
  ui.ManagerList = built.ManagerList;
  built.ManagerList->World = &world;
  built.Settings = &BuildSettingsDialog(scene, art);
  built.Prestige = &BuildPrestigeDialog(scene, art);
  built.Prestige->World = &world;
  built.Prestige->HeaderCaption = header.PrestigeCaption;
  built.Prestige->HeaderAlert = header.PrestigeAlert;
  built.Prestige->Announcement = ui.Hint;
  header.Prestige->OnClick.AddListener([panel = built.Prestige] {
    if (PrestigePanel* live = panel.Get()) live->Show();
  });
  header.Settings->OnClick.AddListener([panel = built.Settings] {
    if (SettingsPanel* live = panel.Get()) live->Show();
  });
  built.Shop = &BuildShopDialog(scene, art);
  built.Shop->World = &world;
  header.Shop->OnClick.AddListener([panel = built.Shop] {
    if (ShopPanel* live = panel.Get()) live->Show();
  });
  built.Goals = &BuildAchievementsDialog(scene, art);
  built.Goals->NextGoalText = header.NextGoalText;
  built.Goals->World = &world;
  header.NextGoal->OnClick.AddListener([panel = built.Goals] {
    if (AchievementsPanel* live = panel.Get()) live->Show();
  });
  built.Statistics = &BuildStatisticsDialog(scene, art);
  header.Statistics->OnClick.AddListener([panel = built.Statistics] {
    if (StatisticsPanel* live = panel.Get()) live->Show();
  });
  engine::Label* details = nullptr;
  engine::Label* more = nullptr;
  built.IdleProgressModal = BuildIdleProgressDialog(scene, art, details, more).Modal;
  built.IdleProgressDetails = details;
  built.IdleProgressMore = more;

  // The keys act on the dialogs from the topmost down, then on the screen.
  Dialog keys = BuildKeysOverlay(scene, art);
  auto& keyboard = screen.AddComponent<KeyboardShortcuts>();
  keyboard.KeysOverlay = keys.Modal;
  keyboard.KeyLinesGroup = keys.Panel->FindChild("Lines");
  keyboard.PadLinesGroup = keys.Panel->FindChild("PadLines");
  if (engine::SceneObject* title = keys.Panel->Find("Header/Title")) keyboard.OverlayTitle = title->GetComponentInChildren<engine::Label>();
  keyboard.UI = &ui;
  keyboard.Hint = ui.SavedMark;
  engine::Ref<engine::SceneObject> continueButton(scene.Find(std::string(IdleProgressDialogName) + "/Panel/ContinueButton"));
  keyboard.Dialogs.push_back({built.IdleProgressModal, [continueButton]() -> engine::Button* {
                                engine::SceneObject* object = continueButton.Get();
                                return object ? object->GetComponent<engine::Button>() : nullptr;
                              }});
  engine::Ref<SettingsPanel> settingsPanel = built.Settings;
  keyboard.Dialogs.push_back({settingsPanel ? settingsPanel->Modal : engine::Ref<Modal>(), {}});
  engine::Ref<PrestigePanel> prestigePanel = built.Prestige;
  keyboard.Dialogs.push_back({prestigePanel ? prestigePanel->Modal : engine::Ref<Modal>(), {}});
  keyboard.Dialogs.push_back({built.Statistics ? built.Statistics->Modal : engine::Ref<Modal>(), {}});
  keyboard.Dialogs.push_back({built.Shop ? built.Shop->Modal : engine::Ref<Modal>(), {}});
  keyboard.Dialogs.push_back({built.Goals ? built.Goals->Modal : engine::Ref<Modal>(), {}});
  keyboard.StatisticsButton = header.Statistics;
  keyboard.SellAllButton = header.SellAll;
  keyboard.SettingsButton = header.Settings;
  engine::Ref<ManagerListPanel> managerList = built.ManagerList;
  keyboard.Dialogs.push_back({managerList ? managerList->Modal : engine::Ref<Modal>(), [managerList]() -> engine::Button* {
                                // Enter hires the next manager when it can be paid.
                                return managerList ? managerList->HireButton.Get() : nullptr;
                              }});
  engine::Ref<game::AddGeneratorModal> offers = built.AddGeneratorModal;
  keyboard.Dialogs.push_back({offers ? offers->Modal : engine::Ref<Modal>(), [offers]() -> engine::Button* {
                                // The first offer the player can buy now.
                                if (!offers) return nullptr;
                                for (const engine::Ref<AddGeneratorEntry>& entry : offers->Entries) {
                                  AddGeneratorEntry* live = entry.Get();
                                  if (live && live->Button && live->Button->Interactable) return live->Button.Get();
                                }
                                return nullptr;
                              }});
  // A dialog opens with the focus on its main button, so that Enter does what it did before
  // the focus existed and a controller's A does the same.
  for (const KeyboardShortcuts::Dialog& dialog : keyboard.Dialogs) {
    Modal* modal = dialog.Modal.Get();
    auto* scope = modal ? modal->GetSceneObject().GetComponent<engine::FocusScope>() : nullptr;
    if (scope && dialog.MainButton) scope->InitialFocus = dialog.MainButton;
  }
  built.Keyboard = &keyboard;
  built.CatchUp = &BuildCatchUpOverlay(scene);
  return built;
}

void MainScreen::Hide(engine::Engine& engine) const {
  for (const char* name :
       {BackdropName, RootName, HintName, SavedMarkName, BotMarkName, AddGeneratorDialogName, ManagerListDialogName, PrestigeDialogName,
        SettingsDialogName, StatisticsDialogName, ShopDialogName, AchievementsDialogName, IdleProgressDialogName, KeysOverlayName, CatchUpOverlayName}) {
    if (engine::SceneObject* root = engine.GetScene().Find(name)) root->SetActive(false);
  }
}

}  // namespace game
