// Kills a process that saves complete saves in a loop, at random moments, hundreds of times,
// and opens the store after every kill the way the game does on its next start. The store
// must always open as it is (never as damaged), and hold exactly one complete save: the
// last one the process saw committed, or the one after it when the kill came between the
// commit and the report. A kill also lands while the next start is rolling back the journal
// of the kill before, which must hold up too.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/storage/PlayerStore.h"
#include "CompleteSave.h"
#include "Figures.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int Kills = 500;
// Long enough for a start and several saves of ~600 keys, so that the kills spread over the
// opening, the writes into memory and the transaction. A sanitized child starts and saves
// several times slower (clang's build with every check the slowest), so it gets longer.
constexpr int LongestDelayMicroseconds = CRAFTER_SANITIZED_BUILD ? 60000 : 15000;

// The saving process: opens the store in the folder, then saves the next complete save over
// and over, reporting each committed number on the pipe. It never returns.
[[noreturn]] void SaveForever(const std::string& folder, const reliability::CompleteSave& chain, int reportTo) {
  auto opened = OpenPlayerStore(folder);
  if (!opened.CanStart() || opened.Status != PlayerStoreStatus::Opened) ::_exit(3);
  auto verdict = chain.Check(*opened.Store);
  if (!verdict.Fault.empty()) ::_exit(4);
  int number = verdict.Empty ? 1 : verdict.Number + 1;
  for (;; ++number) {
    chain.Write(*opened.Store, number);
    if (!opened.Store->Save()) ::_exit(5);
    if (::write(reportTo, &number, sizeof number) != sizeof number) ::_exit(6);
  }
}

// Reads every committed number the killed process managed to report.
int LastReported(int descriptor, int previous) {
  int number;
  while (::read(descriptor, &number, sizeof number) == sizeof number) previous = number;
  return previous;
}

bool HasJournal(const fs::path& folder) {
  std::error_code error;
  auto size = fs::file_size(folder / (std::string(PlayerStoreFileName) + "-journal"), error);
  return !error && size > 0;
}

}  // namespace

TEST(KillDuringSaveTest, EveryKillLeavesOneCompleteSave) {
  fs::path folder = fs::path(CRAFTER_TEST_OUTPUT_DIR) / ("kill-during-save-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  const reliability::CompleteSave chain;

  std::random_device entropy;
  const unsigned seed = entropy();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(0, LongestDelayMicroseconds);
  SCOPED_TRACE("random seed " + std::to_string(seed));

  int lastCommitted = 0;  // the highest save number the saving process reported
  int survived = 0;
  int killedInTransaction = 0;
  int heldTheOneAfter = 0;
  for (int kill = 0; kill < Kills; ++kill) {
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(channel[0]);
      SaveForever(folder.string(), chain, channel[1]);
    }
    ::close(channel[1]);
    // On a busy machine a child can need longer than the longest delay to open the store and
    // commit its first save, and every kill would then come before any commit. The first kill
    // waits for that commit, so that the kills after it always have a save to keep.
    if (kill == 0) {
      int first = 0;
      if (::read(channel[0], &first, sizeof first) == sizeof first) lastCommitted = first;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A process that ended by itself found something wrong on opening, or failed a save.
    ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill << ": the saving process exited with status "
                                     << WEXITSTATUS(status);
    lastCommitted = LastReported(channel[0], lastCommitted);
    ::close(channel[0]);
    if (HasJournal(folder)) ++killedInTransaction;

    auto opened = OpenPlayerStore(folder.string());
    ASSERT_EQ(opened.Status, PlayerStoreStatus::Opened) << "kill " << kill << ": " << opened.Message;
    auto verdict = chain.Check(*opened.Store);
    ASSERT_EQ(verdict.Fault, "") << "kill " << kill;
    int held = verdict.Empty ? 0 : verdict.Number;
    ASSERT_TRUE(held == lastCommitted || held == lastCommitted + 1)
        << "kill " << kill << ": the store holds save " << held << " but save " << lastCommitted
        << " was committed";
    if (held == lastCommitted + 1) ++heldTheOneAfter;
    lastCommitted = held;
    ++survived;
  }
  fs::remove_all(folder);

  // Kills that all came before the first commit would have tried nothing.
  EXPECT_GT(lastCommitted, 0);
  reliability::ReportFigure(
      "kill-during-save",
      std::to_string(survived) + " of " + std::to_string(Kills) + " kills survived (" +
          std::to_string(killedInTransaction) + " inside a save transaction, " + std::to_string(heldTheOneAfter) +
          " between a commit and its report); " + std::to_string(lastCommitted) + " complete saves of " +
          std::to_string(chain.KeyCount()) + " keys committed; random seed " + std::to_string(seed));
}
