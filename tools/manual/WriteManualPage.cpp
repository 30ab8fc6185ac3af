// Writes the manual page crafter.6 and the bash completion of crafter at build time, both
// from the command line's tables. Usage: crafter_manual OUT.6 DATE COMPLETION-FILE
#include <cstdio>
#include <string>

#include "app/ManualPage.h"
#include "app/ShellCompletion.h"

namespace {

bool WriteFile(const char* path, const std::string& text) {
  std::FILE* file = std::fopen(path, "w");
  if (file && std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fclose(file) == 0) return true;
  std::fprintf(stderr, "crafter_manual: cannot write %s\n", path);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: crafter_manual OUT.6 DATE COMPLETION-FILE\n");
    return 2;
  }
  return WriteFile(argv[1], app::ManualPage(argv[2])) && WriteFile(argv[3], app::BashCompletion()) ? 0 : 1;
}
