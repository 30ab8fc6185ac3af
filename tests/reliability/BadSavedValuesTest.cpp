// Every key the game saves, holding a value it never writes: the wrong type, empty text,
// huge and negative numbers, not-a-number and the infinities. Each case replaces one key of
// a real save, starts the shipped game on it, plays a little (frames, a sale of everything,
// purchases), saves, and starts the game once more on that save. The game must start both
// times and finish in bounded time, and no balance or progress may ever be NaN or infinite.
//
// Each case runs in a child process of its own, so that a crash or an endless loop shows as
// that case's failure instead of ending the whole run. The cases run twice: once through the
// SQLite file, which is how a damaged value reaches the game (SQLite itself turns a NaN
// float into NULL, which reads back as 0), and once from memory, where a NaN float stays one.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "../game/GameTestSupport.h"
#include "Figures.h"
#include "engine/BuildConfig.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/PlayerStore.h"
#include "engine/ui/Label.h"
#include "game/config/Configurations.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/scene/GameScene.h"
#include "game/ui/CurrencyText.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Value = PreferenceStore::Value;
using Values = tsl::ordered_map<std::string, Value>;

constexpr double SavedAtUtc = 1'800'000'000.0;
// How long one case may take before it counts as an endless loop, in milliseconds. A case
// takes a few tens of milliseconds, more under the sanitizers.
constexpr int CaseTimeLimitMilliseconds = 20000;

enum class Kind { Integer, Float, Text };

struct KeyCase {
  const char* Key;
  Kind Type;
};

// The keys of a save, for an owned and automated generator (wood), one not owned (stick)
// and the money currency, with the type the game writes under each.
const KeyCase Keys[] = {
    {"TimeShutdown_DoubleAsString", Kind::Text},
    {"wood_Level", Kind::Integer},
    {"wood_Progress", Kind::Float},
    {"wood_Managed", Kind::Integer},
    {"wood_ManagerLevel", Kind::Integer},
    {"stick_Level", Kind::Integer},
    {"stick_Progress", Kind::Float},
    {"stick_Managed", Kind::Integer},
    {"stick_ManagerLevel", Kind::Integer},
    {"vimble_Amount", Kind::Text},
    {"vimble_HasHad", Kind::Integer},
    {"wood_Amount", Kind::Text},
    {"wood_HasHad", Kind::Integer},
    {"PrestigeLevel", Kind::Integer},
    {"FinishedTutorial", Kind::Integer},
};

struct BadValue {
  const char* Name;
  Value Stored;
};

constexpr float FloatInfinity = std::numeric_limits<float>::infinity();

// Values of the wrong type: each key gets the two that are not of its own type.
const BadValue WrongTypes[] = {
    {"AnInteger", std::int32_t{3}},
    {"AFloat", 1.5f},
    {"AText", std::string("7")},
};

// Values of the right type but out of the game's range, by type.
const BadValue BadIntegers[] = {
    {"MinusOne", std::int32_t{-1}},
    {"Minimum", std::numeric_limits<std::int32_t>::min()},
    {"Maximum", std::numeric_limits<std::int32_t>::max()},
    {"Huge", std::int32_t{1 << 30}},
    {"Two", std::int32_t{2}},  // neither of the two values a flag is written as
};
const BadValue BadFloats[] = {
    {"MinusOne", -1.0f},
    {"Lowest", std::numeric_limits<float>::lowest()},
    {"Maximum", std::numeric_limits<float>::max()},
    {"Huge", 1e30f},
    {"Tiny", std::numeric_limits<float>::denorm_min()},
    {"NaN", std::numeric_limits<float>::quiet_NaN()},
    {"Infinity", FloatInfinity},
    {"MinusInfinity", -FloatInfinity},
};
const BadValue BadTexts[] = {
    {"Empty", std::string()},
    {"Blank", std::string("   ")},
    {"Word", std::string("wood")},
    {"NaN", std::string("NaN")},
    {"LowerNan", std::string("nan")},
    {"Infinity", std::string("Infinity")},
    {"MinusInfinity", std::string("-Infinity")},
    {"Inf", std::string("inf")},
    {"HugeDouble", std::string("1e308")},
    {"BeyondDouble", std::string("1e400")},
    {"MinusHugeDouble", std::string("-1e308")},
    {"Negative", std::string("-5")},
    {"LocaleComma", std::string("1,5")},
    {"Hexadecimal", std::string("0x10")},
    {"ManyDigits", std::string(400, '9')},
    {"BeyondInteger", std::string("2147483648")},
};

std::vector<BadValue> BadValuesFor(Kind kind) {
  std::vector<BadValue> values;
  for (const BadValue& wrong : WrongTypes) {
    if (static_cast<int>(wrong.Stored.index()) != static_cast<int>(kind)) values.push_back(wrong);
  }
  auto add = [&](const auto& list) { values.insert(values.end(), std::begin(list), std::end(list)); };
  if (kind == Kind::Integer) add(BadIntegers);
  if (kind == Kind::Float) add(BadFloats);
  if (kind == Kind::Text) add(BadTexts);
  return values;
}

enum class Store { File, Memory };

void Put(PreferenceStore& store, const std::string& key, const Value& value) {
  std::visit(
      [&](const auto& held) {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::int32_t>) store.SetInt(key, held);
        if constexpr (std::is_same_v<Held, float>) store.SetFloat(key, held);
        if constexpr (std::is_same_v<Held, std::string>) store.SetString(key, held);
      },
      value);
}

// An engine on a fake clock with the shipped game built on the given store.
struct RunningGame {
  RunningGame(std::unique_ptr<PreferenceStore> store, double utc) : clock(std::make_shared<FakeClock>(utc)) {
    EngineOptions options;
    options.TimeSource = clock;
    options.Preferences = std::move(store);
    options.ContentDirectory = build::ContentDirectory;
    engine = std::make_unique<Engine>(std::move(options));
    game = game::BuildGameScene(*engine, game::GameSceneOptions{build::ContentDirectory});
  }
  void Frame(double seconds) {
    clock->Advance(seconds);
    engine->RunFrame(seconds);
  }

  std::shared_ptr<FakeClock> clock;
  std::unique_ptr<Engine> engine;
  Ref<game::Game> game;
};

// A real save: the shipped game after an hour of play with a few purchases.
Values MakeRealSave() {
  LogCapture quiet;
  RunningGame running(std::make_unique<MemoryPreferenceStore>(), SavedAtUtc - 3600);
  running.Frame(0.016);
  for (int minute = 0; minute < 60; ++minute) {
    running.Frame(60);
    running.game->Economy->SellCurrency("wood");
    running.game->Purchase("wood");
    running.game->Purchase("stick");
  }
  running.clock->SetUtcSeconds(SavedAtUtc);
  running.engine->SendPause(true);
  return running.engine->GetPreferences().Values();
}

// Whether a text holds the word not-a-number prints as, in any letter case. An infinite
// price may show (a damaged level can make the next one unpayable); an infinite balance is
// caught on the accounts themselves.
bool ShowsNonNumber(const std::string& text) {
  std::string word;
  auto isBad = [&] { return word == "nan"; };
  for (char c : text + " ") {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      if (isBad()) return true;
      word.clear();
    }
  }
  return false;
}

// The first thing about the running game that is not finite, or empty when all is.
std::string NonFiniteState(const RunningGame& running, const char* when) {
  const game::Game& game = *running.game;
  for (const auto& [id, balance] : game.Economy->Account) {
    if (!std::isfinite(balance)) return std::string(when) + ": the balance of " + id + " is " + std::to_string(balance);
    std::string shown = game::CurrencyText::FormatCurrency(balance);
    for (const char* bad : {"nan", "NaN", "inf", "Inf"}) {
      if (shown.find(bad) != std::string::npos) return std::string(when) + ": the balance of " + id + " shows as " + shown;
    }
  }
  for (const auto& [id, generator] : game.Generators) {
    if (!std::isfinite(generator->AccumulatedTime)) {
      return std::string(when) + ": the progress of " + id + " is " + std::to_string(generator->AccumulatedTime);
    }
  }
  // What the screen shows: no label may hold a number that is not one.
  for (const Label* label : running.engine->GetScene().FindComponents<Label>()) {
    if (ShowsNonNumber(label->Text)) return std::string(when) + ": a label shows \"" + label->Text + "\"";
  }
  return "";
}

// Plays one case; returns what went wrong, or empty text.
std::string PlayCase(const Values& save, const std::string& key, const Value& bad, Store where,
                     const fs::path& folder) {
  Log::SetTerminalEnabled(false);
  Values contents = save;
  contents.insert_or_assign(key, bad);

  auto openStore = [&]() -> std::unique_ptr<PreferenceStore> {
    if (where == Store::Memory) {
      auto store = std::make_unique<MemoryPreferenceStore>();
      for (const auto& [name, value] : contents) Put(*store, name, value);
      return store;
    }
    auto opened = OpenPlayerStore(folder.string());
    return std::move(opened.Store);
  };
  if (where == Store::File) {
    fs::remove_all(folder);
    auto opened = OpenPlayerStore(folder.string());
    if (!opened.CanStart()) return "the store did not open: " + opened.Message;
    for (const auto& [name, value] : contents) Put(*opened.Store, name, value);
    if (!opened.Store->Save()) return "the case could not be written";
  }

  for (int start = 1; start <= 2; ++start) {
    auto store = openStore();
    if (!store) return "the store did not open";
    const std::string when = start == 1 ? "first start" : "second start";
    RunningGame running(std::move(store), SavedAtUtc + 600 * start);
    if (!running.game || running.game->StartupFailed()) {
      return when + ": the game did not start: " + (running.game ? running.game->StartupError() : "");
    }
    if (auto problem = NonFiniteState(running, when.c_str()); !problem.empty()) return problem;
    running.Frame(0.016);
    for (int minute = 0; minute < 10; ++minute) running.Frame(60);
    std::vector<std::string> currencies;
    for (const auto& [id, balance] : running.game->Economy->Account) currencies.push_back(id);
    for (const std::string& id : currencies) running.game->Economy->SellCurrency(id);
    for (const char* id : {"wood", "stick", "vimble"}) running.game->Purchase(id);
    running.Frame(60);
    if (auto problem = NonFiniteState(running, (when + ", after play").c_str()); !problem.empty()) return problem;
    running.engine->SendPause(true);
    if (where == Store::Memory) contents = running.engine->GetPreferences().Values();
  }
  return "";
}

struct Case {
  std::string Name;  // store, key and value, for the failure message
  std::string Key;
  BadValue Bad;
  Store Where;
};

// Runs the cases in child processes, several at once, each with a time limit; returns one
// line per case that failed.
std::vector<std::string> RunCases(const Values& save, const std::vector<Case>& cases, const fs::path& folder) {
  struct Running {
    size_t Index;
    pid_t Child;
    int Pipe;
    std::string Report;
    std::chrono::steady_clock::time_point Started;
  };
  const size_t parallel = std::max(2u, std::min(8u, std::thread::hardware_concurrency() / 2));
  std::vector<std::string> failures;
  std::vector<Running> running;
  size_t next = 0;
  auto finish = [&](Running& run, bool hung) {
    ::close(run.Pipe);
    if (hung) ::kill(run.Child, SIGKILL);
    int status = 0;
    ::waitpid(run.Child, &status, 0);
    std::string problem;
    if (hung) {
      problem = "did not finish within " + std::to_string(CaseTimeLimitMilliseconds / 1000) + " s";
    } else if (WIFSIGNALED(status)) {
      problem = "crashed with signal " + std::to_string(WTERMSIG(status));
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      problem = "ended with status " + std::to_string(WEXITSTATUS(status));
    } else if (run.Report != "ok") {
      problem = run.Report.empty() ? "said nothing" : run.Report;
    }
    if (!problem.empty()) failures.push_back(cases[run.Index].Name + ": " + problem);
  };
  while (next < cases.size() || !running.empty()) {
    while (next < cases.size() && running.size() < parallel) {
      int channel[2];
      if (::pipe(channel) != 0) return {"no pipe"};
      pid_t child = ::fork();
      if (child < 0) return {"no fork"};
      if (child == 0) {
        ::close(channel[0]);
        const Case& one = cases[next];
        std::string problem = PlayCase(save, one.Key, one.Bad.Stored, one.Where, folder / std::to_string(next));
        std::string report = problem.empty() ? "ok" : problem;
        (void)!::write(channel[1], report.data(), report.size());
        ::_exit(0);
      }
      ::close(channel[1]);
      running.push_back({next++, child, channel[0], "", std::chrono::steady_clock::now()});
    }
    std::vector<pollfd> polls;
    for (const Running& run : running) polls.push_back({run.Pipe, POLLIN, 0});
    ::poll(polls.data(), polls.size(), 100);
    for (size_t index = running.size(); index-- > 0;) {
      Running& run = running[index];
      bool done = false;
      bool hung = false;
      if (polls[index].revents & (POLLIN | POLLHUP)) {
        char buffer[1024];
        ssize_t count = ::read(run.Pipe, buffer, sizeof buffer);
        if (count > 0) run.Report.append(buffer, static_cast<size_t>(count));
        done = count <= 0;
      }
      auto age = std::chrono::steady_clock::now() - run.Started;
      if (!done && age > std::chrono::milliseconds(CaseTimeLimitMilliseconds)) done = hung = true;
      if (done) {
        finish(run, hung);
        running.erase(running.begin() + static_cast<long>(index));
      }
    }
  }
  return failures;
}

}  // namespace

TEST(BadSavedValuesTest, TheGameStartsAndStaysFiniteWithAnyValueUnderAnyKey) {
  const Values save = MakeRealSave();
  for (const KeyCase& key : Keys) {
    ASSERT_TRUE(save.count(key.Key) || std::string(key.Key) == "FinishedTutorial") << key.Key;
  }
  const fs::path folder = fs::path(CRAFTER_TEST_OUTPUT_DIR) / ("bad-saved-values-" + std::to_string(::getpid()));

  std::vector<Case> cases;
  for (Store where : {Store::File, Store::Memory}) {
    for (const KeyCase& key : Keys) {
      for (const BadValue& bad : BadValuesFor(key.Type)) {
        std::string name = std::string(where == Store::File ? "file" : "memory") + ", " + key.Key + " = " + bad.Name;
        cases.push_back({name, key.Key, bad, where});
      }
    }
  }
  std::vector<std::string> failures = RunCases(save, cases, folder);
  fs::remove_all(folder);
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
  reliability::ReportFigure("bad-saved-values",
                            std::to_string(cases.size()) + " cases tried (" + std::to_string(std::size(Keys)) +
                                " keys, each with every bad value of its type and the two other types, through the "
                                "file and from memory), " +
                                std::to_string(cases.size() - failures.size()) + " handled");
}

namespace {

struct MendCase {
  const char* Why;
  const char* Key;
  Value Stored;
  int Level;       // of the generator the key belongs to, after start-up
  float Progress;  // likewise
  const char* Warning;  // the start of the one warning expected, or empty for none
};

}  // namespace

// The mends of a damaged generator state, one by one, in the small world: its wood makes
// wood in cycles of 1 s, and a new game owns wood and vimble at level 1.
TEST(BadSavedValuesTest, ADamagedLevelOrProgressIsMendedWithOneWarning) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const MendCase cases[] = {
      {"a saved progress is kept", "wood_Progress", 0.5f, 1, 0.5f, ""},
      {"a progress of exactly one cycle is kept", "wood_Progress", 1.0f, 1, 1.0f, ""},
      {"a negative level counts as missing: the roster's level", "wood_Level", std::int32_t{-5}, 1, 0, "The saved \"wood_Level\" holds -5, out of its range"},
      {"for a generator not owned at the start too", "stick_Level", std::int32_t{-1}, 0, 0, "The saved \"stick_Level\" holds -1, out of its range"},
      {"a negative progress is none", "wood_Progress", -1.0f, 1, 0, "The saved \"wood_Progress\" holds -1, out of its range"},
      {"not-a-number is no time", "wood_Progress", nan, 1, 0, "The saved \"wood_Progress\" holds NaN"},
      {"infinity is no time", "wood_Progress", FloatInfinity, 1, 0, "The saved \"wood_Progress\" holds Infinity"},
      {"a progress beyond its cycle completes the cycle", "wood_Progress", 1e30f, 1, 1.0f, "The saved \"wood_Progress\" holds 1"},
  };
  game::testing::SmallWorldContent content;
  for (const MendCase& mend : cases) {
    SCOPED_TRACE(mend.Why);
    auto store = std::make_unique<MemoryPreferenceStore>();
    Put(*store, mend.Key, mend.Stored);
    LogCapture capture;
    game::testing::GameHarness harness(content.Path(), std::move(store));
    ASSERT_FALSE(harness.TheGame().StartupFailed()) << harness.TheGame().StartupError();
    const std::string id = std::string(mend.Key).substr(0, std::string(mend.Key).find('_'));
    game::Generator& generator = harness.GeneratorById(id);
    EXPECT_EQ(generator.CurrentLevel(), mend.Level);
    EXPECT_EQ(generator.AccumulatedTime, mend.Progress);
    EXPECT_EQ(generator.Crafting, mend.Progress > 0);
    std::vector<std::string> warnings = capture.Messages(LogLevel::Warning);
    if (std::string(mend.Warning).empty()) {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings.front().rfind(mend.Warning, 0), 0u) << warnings.front();
      EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    }
  }
}
