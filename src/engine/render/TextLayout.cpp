#include "engine/render/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FontCache.h"

namespace engine {

namespace {

struct Token {
  enum class Kind { Word, Space, Sprite, Break };
  Kind Type;
  std::string Text;
  Sprite Image;
  float Width = 0;  // of a sprite; text is measured by the piece it belongs to
};

float PieceWidth(FontCache& fonts, FontWeight weight, int pixelSize, const std::string& piece) {
  return piece.empty() ? 0.0f : static_cast<float>(fonts.MeasureWidth(weight, pixelSize, piece));
}

std::vector<Token> Tokenize(const TextDraw& text) {
  std::vector<Token> tokens;
  for (size_t i = 0; i < text.Runs.size(); ++i) {
    const RichTextRun& run = text.Runs[i];
    switch (run.Type) {
      case RichTextRun::Kind::LineBreak: tokens.push_back({Token::Kind::Break, {}, {}}); break;
      case RichTextRun::Kind::Sprite: tokens.push_back({Token::Kind::Sprite, run.Value, text.RunSprites[i]}); break;
      case RichTextRun::Kind::Text: {
        const std::string& value = run.Value;
        size_t at = 0;
        while (at < value.size()) {
          bool space = value[at] == ' ';
          size_t end = at;
          while (end < value.size() && (value[end] == ' ') == space) ++end;
          tokens.push_back({space ? Token::Kind::Space : Token::Kind::Word, value.substr(at, end - at), {}});
          at = end;
        }
        break;
      }
    }
  }
  return tokens;
}

}  // namespace

TextLayoutResult TextLayout::LayAtSize(const TextDraw& text, int pixelSize, float boxWidth, float boxHeight,
                                       FontCache& fonts) {
  TextLayoutResult result;
  result.PixelSize = pixelSize;
  TTF_Font* font = fonts.Get(text.Weight, pixelSize);
  if (!font) return result;
  float lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * text.LineSpacing;
  float fontHeight = static_cast<float>(TTF_FontHeight(font));
  float spriteHeight = static_cast<float>(pixelSize) * text.SpriteScale;

  std::vector<Token> tokens = Tokenize(text);
  for (Token& token : tokens) {
    if (token.Type == Token::Kind::Sprite && token.Image && token.Image.Height() > 0) {
      token.Width = spriteHeight * static_cast<float>(token.Image.Width()) / static_cast<float>(token.Image.Height());
    }
  }

  // Lines of tokens; a wrapped line drops the spaces at its break. A line is measured as it
  // will be drawn: the words and spaces between two sprites as one piece, whose kerning makes
  // it a few pixels wider or narrower than its words one by one. Measured word by word, a line
  // could pass here and then be wider than the box, and a text that fits at one size would
  // not fit at a smaller one, which sends the auto size search down to its minimum.
  std::vector<std::vector<const Token*>> lines(1);
  float pieceStart = 0;  // the line's width before its last text piece
  std::string piece;     // that piece's text so far
  auto widthWith = [&](const Token& token) {
    if (token.Type == Token::Kind::Sprite) return pieceStart + PieceWidth(fonts, text.Weight, pixelSize, piece) + token.Width;
    return pieceStart + PieceWidth(fonts, text.Weight, pixelSize, piece + token.Text);
  };
  auto add = [&](const Token& token) {
    if (token.Type == Token::Kind::Sprite) {
      pieceStart = widthWith(token);
      piece.clear();
    } else {
      piece += token.Text;
    }
    lines.back().push_back(&token);
  };
  bool afterWrap = false;
  for (const Token& token : tokens) {
    std::vector<const Token*>& line = lines.back();
    if (token.Type == Token::Kind::Break) {
      lines.emplace_back();
      pieceStart = 0;
      piece.clear();
      afterWrap = false;
      continue;
    }
    if (token.Type == Token::Kind::Space) {
      if (line.empty() && afterWrap) continue;
      add(token);
      continue;
    }
    bool hasContent = std::any_of(line.begin(), line.end(), [](const Token* t) { return t->Type != Token::Kind::Space; });
    if (text.WordWrap && hasContent && widthWith(token) > boxWidth + 0.5f) {
      std::vector<const Token*> carried;
      while (!line.empty() && line.back()->Type == Token::Kind::Space) {
        carried.insert(carried.begin(), line.back());
        line.pop_back();
      }
      // An icon keeps to the word after it (a coin to its amount), so it goes to the next
      // line with it, unless it is all the line has.
      const bool iconBefore = token.Type == Token::Kind::Word && !line.empty() && line.back()->Type == Token::Kind::Sprite &&
                              std::any_of(line.begin(), line.end() - 1, [](const Token* t) { return t->Type != Token::Kind::Space; });
      if (iconBefore) {
        carried.insert(carried.begin(), line.back());
        line.pop_back();
        while (!line.empty() && line.back()->Type == Token::Kind::Space) line.pop_back();
      } else {
        carried.clear();
      }
      lines.emplace_back();
      pieceStart = 0;
      piece.clear();
      afterWrap = true;
      for (const Token* moved : carried) add(*moved);
    }
    add(token);
  }

  result.LineCount = static_cast<int>(lines.size());
  result.Height = lineHeight * static_cast<float>(lines.size());
  float top = 0;
  switch (text.VerticalAlign) {
    case VerticalAlignment::Top: top = 0; break;
    case VerticalAlignment::Middle: top = (boxHeight - result.Height) / 2; break;
    case VerticalAlignment::Bottom: top = boxHeight - result.Height; break;
  }

  for (size_t index = 0; index < lines.size(); ++index) {
    // Neighbouring words and spaces become one piece, measured as a whole for its kerning.
    std::vector<TextPiece> pieces;
    for (const Token* token : lines[index]) {
      if (token->Type == Token::Kind::Sprite) {
        TextPiece piece;
        piece.IsSprite = true;
        piece.Image = token->Image;
        piece.Width = token->Width;
        piece.Height = token->Image ? spriteHeight : 0;
        pieces.push_back(piece);
      } else if (!pieces.empty() && !pieces.back().IsSprite) {
        pieces.back().Text += token->Text;
      } else {
        TextPiece piece;
        piece.Text = token->Text;
        pieces.push_back(piece);
      }
    }
    float width = 0;
    for (TextPiece& piece : pieces) {
      if (!piece.IsSprite) piece.Width = static_cast<float>(fonts.MeasureWidth(text.Weight, pixelSize, piece.Text));
      width += piece.Width;
    }
    result.Width = std::max(result.Width, width);
    float x = 0;
    switch (text.HorizontalAlign) {
      case HorizontalAlignment::Left: x = 0; break;
      case HorizontalAlignment::Center: x = (boxWidth - width) / 2; break;
      case HorizontalAlignment::Right: x = boxWidth - width; break;
    }
    float lineTop = top + lineHeight * static_cast<float>(index);
    for (TextPiece& piece : pieces) {
      piece.X = x;
      if (piece.IsSprite) {
        piece.Y = lineTop + (lineHeight - piece.Height) / 2;
      } else {
        piece.Y = lineTop + (lineHeight - fontHeight) / 2;
        piece.Height = fontHeight;
      }
      x += piece.Width;
      if (piece.Width > 0) result.Pieces.push_back(std::move(piece));
    }
  }
  result.Fits = result.Height <= boxHeight + 0.5f && result.Width <= boxWidth + 0.5f;
  return result;
}

TextLayoutResult TextLayout::Lay(const TextDraw& text, float boxWidth, float boxHeight, FontCache& fonts) {
  int size = std::max(1, static_cast<int>(std::lround(text.PixelSize)));
  TextLayoutResult result = LayAtSize(text, size, boxWidth, boxHeight, fonts);
  if (!text.AutoSize || result.Fits) return result;
  int low = std::max(1, static_cast<int>(std::lround(text.MinPixelSize)));
  if (low >= size) return result;
  // The largest size that fits, between the minimum and the size asked for.
  TextLayoutResult best = LayAtSize(text, low, boxWidth, boxHeight, fonts);
  if (!best.Fits) return best;
  int high = size - 1;
  while (low < high) {
    int middle = (low + high + 1) / 2;
    TextLayoutResult attempt = LayAtSize(text, middle, boxWidth, boxHeight, fonts);
    if (attempt.Fits) {
      best = std::move(attempt);
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return best;
}

}  // namespace engine
