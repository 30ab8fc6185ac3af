// BotEvent: one decision of the balance bot that spent something: a generator bought, a
// crafter automated, a manager hired, a prestige made, or (by a person's play) levels bought
// or a crafter's automatic sale. The time is the count of simulation steps the bot had run,
// which a balance run turns into exact game time.
#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class BotEventKind { Generator, Automation, Manager, Prestige, Level, AutoSale };

struct BotEvent {
  std::int64_t Step = 0;       // enabled simulation steps run before this decision's step
  double GameSeconds = 0;      // exact game time: Step times the step, plus the time away before it
  BotEventKind Kind = BotEventKind::Generator;
  std::string Id;              // the generator (or manager list); "prestige" for a prestige
  std::int32_t Level = 0;      // the generator's level (after the levels bought), the manager's rank or the prestige level
  double Price = 0;            // the money part of the price (the first cost when none is money)
  double BalanceBefore = 0;    // money just before paying
  double IncomeBefore = 0;     // for a prestige: the economy's money a second just before it

  // "generator", "automation", "manager", "prestige", "level", "sale": the word the statistics use.
  static const char* KindName(BotEventKind kind) {
    switch (kind) {
      case BotEventKind::Generator:
        return "generator";
      case BotEventKind::Automation:
        return "automation";
      case BotEventKind::Manager:
        return "manager";
      case BotEventKind::Prestige:
        return "prestige";
      case BotEventKind::Level:
        return "level";
      case BotEventKind::AutoSale:
        return "sale";
    }
    return "generator";
  }
};

}  // namespace game
