// Writes the manual page crafter.6 at build time. Usage: crafter_manual OUT.6
#include <cstdio>
#include <string>

#include "app/ManualPage.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: crafter_manual OUT.6\n");
    return 2;
  }
  std::string page = app::ManualPage();
  std::FILE* file = std::fopen(argv[1], "w");
  if (!file || std::fwrite(page.data(), 1, page.size(), file) != page.size() || std::fclose(file) != 0) {
    std::fprintf(stderr, "crafter_manual: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
