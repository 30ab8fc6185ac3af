// The preference store: integers, floats and strings under string keys, kept in one SQLite
// file and written in one transaction, so a crash never leaves half a save. The sample
// counts its own launches in a store in the folder it is given (or the system's
// temporary folder) and shows the count.

#include <cstdio>
#include <filesystem>
#include <string>

#include "SampleLoop.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiFactory.h"

int main(int argc, char** argv) {
  // The folder comes first on the command line; everything after it is the loop's.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "crafter-sample-store";
  if (argc > 1 && argv[1][0] != '-') {
    folder = argv[1];
    argv[1] = argv[0];
    --argc;
    ++argv;
  }
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  auto opened = engine::SqlitePreferenceStore::Open((folder / "sample.sqlite").string());
  if (!opened.Store) {
    std::fprintf(stderr, "%s\n", opened.Error.c_str());
    return 1;
  }

  engine::EngineOptions options;
  options.Preferences = std::move(opened.Store);
  engine::Engine engine(std::move(options));
  engine::PreferenceStore& store = engine.GetPreferences();

  // A key that was never set reads as the default given.
  const int launches = store.GetInt("Launches", 0) + 1;
  store.SetInt("Launches", launches);
  store.SetString("LastSample", "PreferenceStore");
  store.Save();  // written now; the engine would also write after a pause notice and at exit

  engine::Canvas& canvas = engine::UiFactory::CreateCanvas(engine.GetScene(), "Canvas");
  const std::string text = "Launch " + std::to_string(launches) + " of this sample";
  engine::Label& label = engine::UiFactory::CreateLabel(canvas.GetSceneObject(), "Launches", text, 64, {900, 120});
  label.HorizontalAlign = engine::HorizontalAlignment::Center;

  const int status = samples::RunSample(engine, argc, argv, "Preference store");
  std::printf("%s (store: %s)\n", text.c_str(), (folder / "sample.sqlite").string().c_str());
  return status;
}
