#include "game/scene/ScreenArt.h"

#include <string>

#include "engine/storage/Resources.h"
#include "game/scene/ButtonArt.h"
#include "game/scene/ScreenStyle.h"

namespace game {

namespace {

// Every button greys out to the same face, so that one is made once and shared.
kit::ButtonSprites Faces(const std::string& name, engine::Color colour, const engine::Sprite& greyed) {
  // The name is a prefix: "buy" gives "buy_up" for the raised face and "buy_down" for the pressed
  // one.
  return {ButtonArt::Make(name + "_up", colour, ButtonArt::Look::Raised),
          ButtonArt::Make(name + "_down", colour, ButtonArt::Look::Pressed), greyed};
}

}  // namespace

ScreenArt ScreenArt::Load(engine::Resources& resources) {
  ScreenArt art;
  // A button that cannot be pressed now lies flat, without the raised lip of the others, so
  // that what can be bought differs in shape as well as in colour.
  const engine::Sprite greyed = ButtonArt::Make("greyed", style::Disabled, ButtonArt::Look::Pressed);
  art.Buy = Faces("buy", style::BuyGreen, greyed);
  art.Sell = Faces("sell", style::SellOrange, greyed);
  art.Hire = Faces("hire", style::HireViolet, greyed);
  art.Make = Faces("make", style::MakeBlue, greyed);
  art.Add = Faces("add", style::AddGold, greyed);
  art.Alert = Faces("add_alert", style::AlertRed, greyed);
  art.Close = Faces("close", style::CloseRed, greyed);
  art.Plain = Faces("plain", engine::Color::White(), greyed);
  for (std::size_t i = 0; i < style::UpgradeMultipliers.size(); ++i) {
    art.Multipliers.push_back(Faces("multiplier_" + std::to_string(i), style::UpgradeMultipliers[i].Colour, greyed));
  }
  art.Header = Faces("header", style::HeaderButtonColour, greyed);
  art.Gear = resources.LoadSprite("ui/gear");
  art.Chart = resources.LoadSprite("ui/chart");
  art.Star = resources.LoadSprite("ui/prestige");
  art.Lock = resources.LoadSprite("ui/lock");
  art.AlertBadge = resources.LoadSprite("ui/alert");
  return art;
}

}  // namespace game
