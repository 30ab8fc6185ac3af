// Draws the game's SVG icon into a square PNG of the given size, at build time, with the
// same SVG reader the game draws its sprites with. Usage: crafter_icon IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: crafter_icon IN.svg SIZE OUT.png\n");
    return 2;
  }
  int size = std::atoi(argv[2]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "crafter_icon: SIZE must be from 16 to 1024, not '%s'\n", argv[2]);
    return 2;
  }
  SDL_RWops* input = SDL_RWFromFile(argv[1], "rb");
  if (!input) {
    std::fprintf(stderr, "crafter_icon: cannot read %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(input, size, size);
  SDL_RWclose(input);
  if (!picture) {
    std::fprintf(stderr, "crafter_icon: %s is not an SVG picture: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  int status = 0;
  if (picture->w != size || picture->h != size) {
    std::fprintf(stderr, "crafter_icon: %s is not square (%dx%d at size %d)\n", argv[1], picture->w, picture->h, size);
    status = 1;
  } else if (IMG_SavePNG(picture, argv[3]) != 0) {
    std::fprintf(stderr, "crafter_icon: cannot write %s: %s\n", argv[3], IMG_GetError());
    status = 1;
  }
  SDL_FreeSurface(picture);
  return status;
}
