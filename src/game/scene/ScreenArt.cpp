#include "game/scene/ScreenArt.h"

#include <string>

#include "engine/storage/Resources.h"
#include "game/scene/ButtonArt.h"
#include "game/scene/ScreenStyle.h"

namespace game {

namespace {

kit::ButtonSprites Faces(const std::string& name, engine::Color colour) {
  return {ButtonArt::Make(name + "_up", colour, ButtonArt::Look::Raised),
          ButtonArt::Make(name + "_down", colour, ButtonArt::Look::Pressed),
          ButtonArt::Make(name + "_greyed", style::Disabled, ButtonArt::Look::Raised)};
}

}  // namespace

ScreenArt ScreenArt::Load(engine::Resources& resources) {
  ScreenArt art;
  art.Buy = Faces("buy", style::BuyGreen);
  art.Sell = Faces("sell", style::SellOrange);
  art.Hire = Faces("hire", style::HireViolet);
  art.Make = Faces("make", style::MakeBlue);
  art.Add = Faces("add", style::AddGold);
  art.Alert = Faces("add_alert", style::AlertRed);
  art.Close = Faces("close", style::CloseRed);
  art.Plain = Faces("plain", engine::Color::White());
  for (std::size_t i = 0; i < style::UpgradeMultipliers.size(); ++i) {
    art.Multipliers.push_back(Faces("multiplier_" + std::to_string(i), style::UpgradeMultipliers[i].Colour));
  }
  art.Header = Faces("header", style::HeaderButtonColour);
  art.Gear = resources.LoadSprite("ui/gear");
  art.Star = resources.LoadSprite("ui/prestige");
  art.Lock = resources.LoadSprite("ui/lock");
  art.AlertBadge = resources.LoadSprite("ui/alert");
  return art;
}

}  // namespace game
