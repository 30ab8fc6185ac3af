// EnglishTemplate: the text of the English template the build compiled in, the source of
// every English text of the game (see Texts).
#pragma once

#include <string_view>

namespace game {

std::string_view EnglishTemplate();

}  // namespace game
