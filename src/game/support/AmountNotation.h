// AmountNotation: how the player likes large amounts written. The game's own letters
// (1.23K, 4.56M, then AA to ZZ), scientific (1.23e15) or engineering (123.45e12, the
// exponent a multiple of three). Every amount, rate and price on screen goes through
// Format, so a change of notation reaches them all.
#pragma once

#include <string>
#include <string_view>

namespace game {

enum class Notation { Letters, Scientific, Engineering };

class AmountNotation {
 public:
  AmountNotation() = delete;

  // The notation amounts are shown in now; the letters until the player chooses another.
  static Notation Current() { return current; }
  static void SetCurrent(Notation notation) { current = notation; }

  // An amount in the current notation. Below a thousand every notation writes the whole
  // number, so small counts look the same whichever the player chose.
  static std::string Format(double value) { return Format(value, current); }
  static std::string Format(double value, Notation notation);
  // A balance, price or sale value as shown: floored to whole units, in the current notation.
  static std::string FormatWhole(double amount);

  // What the settings panel calls each notation, with an example.
  static std::string Name(Notation notation);
  // The stored name of a notation ("letters", "scientific", "engineering"), and back; an
  // unknown name reads as the letters.
  static std::string_view Key(Notation notation);
  static Notation FromKey(std::string_view key);

 private:
  inline static Notation current = Notation::Letters;
};

}  // namespace game
