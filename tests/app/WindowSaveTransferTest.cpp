// The settings panel's Export and Import of the window's game: Export saves the play, writes
// the file next to the save and copies the same text; Import checks the clipboard whole and
// hands over only a save that passes, and says why it refused anything else. In a page the
// export is offered as a download and the import comes from a chosen file, checked alike.
#include "app/WindowSaveTransfer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "app/SaveTransfer.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace {

class WindowSaveTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart. Tests within one
    // process share the name, so the folder is emptied before each.
    folder = fs::temp_directory_path() / ("crafter-window-transfer-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // A game in memory whose hooks write next to `folder` and use `clipboard`.
  std::unique_ptr<app::GameSession> Start(bool withClipboard) {
    app::WindowSaveTransfer transfer;
    transfer.DataDirectory = folder.string();
    if (withClipboard) {
      transfer.SetClipboard = [this](const std::string& text) {
        clipboard = text;
        return true;
      };
      transfer.GetClipboard = [this] { return clipboard; };
    }
    // Only records the save instead of replacing the running game, so an empty handedOver proves
    // that Import passed nothing on.
    transfer.ReplaceSave = [this](engine::ExportedSave save) { handedOver = std::move(save); };
    hooks = app::MakeSaveTransferHooks(transfer);
    app::SessionSetup setup;
    app::GameSession::OpenResult opened = app::GameSession::Open(setup);
    EXPECT_TRUE(opened.Session) << opened.Error;
    EXPECT_TRUE(opened.Session->Start());
    opened.Session->Engine().RunFrame(1.0 / 60);
    // The move is required: Session is a member of a local, which a return does not move by
    // itself, and a unique_ptr cannot be copied.
    return std::move(opened.Session);
  }

  // A game in memory as a page runs it: no folder, a download in place of the file and a file
  // picker in place of the clipboard's paste.
  std::unique_ptr<app::GameSession> StartInAPage(bool browserTakesDownloads) {
    app::WindowSaveTransfer transfer;
    transfer.OfferDownload = [this, browserTakesDownloads](const std::string& name, const std::string& text) {
      if (browserTakesDownloads) downloads.push_back({name, text});
      return browserTakesDownloads;
    };
    transfer.ChooseFile = [this] {
      ++pickersOpened;
      return true;
    };
    transfer.ReplaceSave = [this](engine::ExportedSave save) { handedOver = std::move(save); };
    hooks = app::MakeSaveTransferHooks(transfer, &received);
    app::SessionSetup setup;
    app::GameSession::OpenResult opened = app::GameSession::Open(setup);
    EXPECT_TRUE(opened.Session) << opened.Error;
    EXPECT_TRUE(opened.Session->Start());
    opened.Session->Engine().RunFrame(1.0 / 60);
    return std::move(opened.Session);
  }

  engine::LogCapture capture;
  fs::path folder;
  std::vector<std::pair<std::string, std::string>> downloads;
  int pickersOpened = 0;
  app::ReceivedImport received;
  std::optional<std::string> clipboard;
  std::optional<engine::ExportedSave> handedOver;
  game::SaveTransferHooks hooks;
};

TEST_F(WindowSaveTransferTest, ExportWritesTheFileAndCopiesTheSameText) {
  auto session = Start(true);
  const std::string said = hooks.Export();
  // The message names the file by its whole path, so the player knows where to look: the
  // folder, then the file's name on a line of its own.
  const std::string opening = "Exported to " + (folder / "").string() + "\nidle-crafter-save-";
  ASSERT_EQ(said.rfind(opening, 0), 0u) << said;
  EXPECT_NE(said.find("\nand copied to the clipboard"), std::string::npos) << said;
  const std::size_t nameAt = said.find('\n') + 1;
  const std::string path = (folder / said.substr(nameAt, said.find('\n', nameAt) - nameAt)).string();
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  ASSERT_TRUE(clipboard);
  EXPECT_EQ(*clipboard, written);
  engine::ExportedSave::ReadResult read = engine::ExportedSave::Read(written);
  ASSERT_TRUE(read.Ok) << read.Error;
  EXPECT_EQ(read.Save.Values.size(), session->Engine().GetPreferences().Values().size())
      << "the play up to the export is in it";
}

TEST_F(WindowSaveTransferTest, ImportHandsOverOnlyASaveThatPassesEveryCheck) {
  auto session = Start(true);
  struct Case {
    const char* Note;
    std::optional<std::string> Clipboard;
    const char* Says;
  };
  // The last text is one byte over the limit and is also broken JSON, so its message shows that
  // size is judged before syntax.
  const Case cases[] = {
      {"nothing copied", std::nullopt, "The clipboard holds no save"},
      {"an empty clipboard", std::string(), "The clipboard holds no save"},
      {"a sentence", std::string("hello"), "Import refused: it is not JSON"},
      {"far too much", std::string(engine::ExportedSave::MaximumBytes + 1, '['), "far more than a save"},
  };
  for (const Case& c : cases) {
    clipboard = c.Clipboard;
    const std::string said = hooks.Import();
    EXPECT_NE(said.find(c.Says), std::string::npos) << c.Note << ": " << said;
    EXPECT_FALSE(handedOver) << c.Note;
  }
  // A good export with a key the game does not keep is refused by the game's rules.
  hooks.Export();
  engine::ExportedSave::ReadResult read = engine::ExportedSave::Read(*clipboard);
  ASSERT_TRUE(read.Ok);
  // Changes a copy, because the untouched save is imported below to show that the added key alone
  // caused the refusal.
  engine::ExportedSave foreign = read.Save;
  foreign.Values["gold_Level"] = std::int32_t{3};
  clipboard = foreign.Write().Text;
  EXPECT_NE(hooks.Import().find("\"gold_Level\" is not one this game keeps"), std::string::npos);
  EXPECT_FALSE(handedOver);
  clipboard = read.Save.Write().Text;
  EXPECT_EQ(hooks.Import(), "Importing the save");
  ASSERT_TRUE(handedOver);
  EXPECT_EQ(handedOver->Values, read.Save.Values);
}

TEST_F(WindowSaveTransferTest, WithoutAClipboardExportWritesTheFileAlone) {
  auto session = Start(false);
  const std::string said = hooks.Export();
  EXPECT_NE(said.find("(no clipboard here)"), std::string::npos) << said;
  EXPECT_NE(hooks.Import().find("Import needs the game's window"), std::string::npos);
}

// A disk that fills while the export is written (a limit on the size of any file this
// process writes, whose signal is ignored, so that the write fails as on a full disk): the
// panel says the export failed and that the text is on the clipboard, no part of the file is
// left to look like an export, and the game plays on.
TEST_F(WindowSaveTransferTest, AnExportOntoAFullDiskSaysSoLeavesNoFileAndThePlayGoesOn) {
  auto session = Start(true);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ::sigaction(SIGXFSZ, &ignore, &before);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit full{1024, limit.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &full);
  const std::string said = hooks.Export();
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::sigaction(SIGXFSZ, &before, nullptr);

  EXPECT_EQ(said.rfind("Export to " + folder.string() + "/idle-crafter-save-", 0), 0u) << said;
  EXPECT_NE(said.find(" failed: File too large; it is on the clipboard"), std::string::npos) << said;
  EXPECT_TRUE(fs::is_empty(folder)) << "a part of the export was left behind";
  ASSERT_TRUE(clipboard);
  EXPECT_TRUE(engine::ExportedSave::Read(*clipboard).Ok);
  const long long frames = session->Engine().GetTime().FrameCount;
  session->Engine().RunFrame(1.0 / 60);
  EXPECT_EQ(session->Engine().GetTime().FrameCount, frames + 1);
  EXPECT_FALSE(session->StartupFailed());
  // Once there is room again, the same press writes the file.
  EXPECT_NE(hooks.Export().find("\nand copied to the clipboard"), std::string::npos);
  EXPECT_FALSE(fs::is_empty(folder));
}

// An import that would reset the game to nothing (here, an export of no values over a game
// that has prestiged) is handed over only on a second press of the same text.
TEST_F(WindowSaveTransferTest, AnImportThatWouldResetTheGameTakesASecondPress) {
  auto session = Start(true);
  session->Engine().GetPreferences().SetInt("PrestigeLevel", 3);
  engine::ExportedSave empty;
  empty.GameVersion = "test";
  empty.ExportedUtcSeconds = 1'800'000'000;
  clipboard = empty.Write().Text;
  const std::string first = hooks.Import();
  EXPECT_NE(first.find("Import would reset your game: it holds no values at all"), std::string::npos) << first;
  EXPECT_NE(first.find("Press Import again"), std::string::npos) << first;
  EXPECT_FALSE(handedOver);
  EXPECT_EQ(hooks.Import(), "Importing the save");
  ASSERT_TRUE(handedOver);
  EXPECT_TRUE(handedOver->Values.empty());
}

TEST_F(WindowSaveTransferTest, InAPageExportIsADownloadAndImportAChosenFile) {
  auto session = StartInAPage(true);
  const std::string said = hooks.Export();
  ASSERT_EQ(downloads.size(), 1u);
  const auto& [name, text] = downloads.front();
  EXPECT_EQ(name.rfind("idle-crafter-save-", 0), 0u) << name;
  EXPECT_EQ(said, "Downloaded " + name);
  engine::ExportedSave::ReadResult read = engine::ExportedSave::Read(text);
  ASSERT_TRUE(read.Ok) << read.Error;

  // The press only opens the picker; the file's text arrives later and is checked whole.
  EXPECT_EQ(hooks.Import(), "Choose an exported save to import");
  EXPECT_EQ(pickersOpened, 1);
  EXPECT_FALSE(handedOver);
  ASSERT_TRUE(received);
  struct Case {
    const char* Note;
    std::string File;
    const char* Says;
  };
  const Case refused[] = {
      {"an empty file", "", "The file holds no save: choose an exported save"},
      {"a picture", "\x89PNG\r\n", "Import refused: it is not JSON"},
      {"far too much", std::string(engine::ExportedSave::MaximumBytes + 1, ' '), "the file holds far more than a save"},
      {"cut short", text.substr(0, text.size() / 2), "Import refused"},
  };
  for (const Case& c : refused) {
    const std::string answer = received(c.File, app::ImportSource::File);
    EXPECT_NE(answer.find(c.Says), std::string::npos) << c.Note << ": " << answer;
    EXPECT_FALSE(handedOver) << c.Note;
  }
  EXPECT_EQ(received(text, app::ImportSource::File), "Importing the save");
  ASSERT_TRUE(handedOver);
  EXPECT_EQ(handedOver->Values, read.Save.Values);
}

TEST_F(WindowSaveTransferTest, InAPageARefusedDownloadSaysSo) {
  auto session = StartInAPage(false);
  EXPECT_EQ(hooks.Export(), "Export failed: the browser refused the download");
}

}  // namespace
