// Which happening plays which sound in the running game, that one press is one sound, and
// that the settings' sound switch and volume reach the sound player at once and after a
// restart.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/audio/RecordingAudioDevice.h"
#include "../ui/ScreenWorld.h"
#include "ScreenHarness.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/base/Log.h"
#include "game/effects/SoundCues.h"
#include "game/support/PlayerSettings.h"
#include "game/ui/SettingsPanel.h"

namespace game {
namespace {

using engine::testing::AudioRecord;
using engine::testing::RecordingAudioDevice;
using testing::ScreenHarness;

// Wood at the given level, a stock to sell and money for any early upgrade.
std::unique_ptr<engine::MemoryPreferenceStore> Workshop(int woodLevel) {
  auto store = testing::StoreWithLevels({{"wood", woodLevel}});
  store->SetString("vimble_Amount", "100000");
  store->SetString("wood_Amount", "50");
  return store;
}

// The order of the members matters. The capture and the record come before the screen: the first
// hears what building the screen logs, the second is ready when the constructor hands it to the
// device. They are destroyed in reverse, so both outlast the screen.
struct Listening {
  explicit Listening(std::unique_ptr<engine::PreferenceStore> store) : screen(engine::build::ContentDirectory, std::move(store)) {
    // The player owns the device, while the record is shared, so the test can go on reading what
    // was played.
    engine::SoundPlayer::Of(screen.Engine()).Attach(std::make_unique<RecordingAudioDevice>(record));
    // Anything heard while the game starts is dropped, so each test begins from silence.
    screen.Frames(30);
    record->Plays.clear();
  }
  // Hands out the sounds since the last call and forgets them, so a sound is counted once. A call
  // whose result is not used just throws away what was heard so far.
  std::vector<std::string> Heard() {
    std::vector<std::string> heard = record->PlayedSounds();
    record->Plays.clear();
    return heard;
  }

  engine::LogCapture quiet;
  std::shared_ptr<AudioRecord> record = std::make_shared<AudioRecord>();
  ScreenHarness screen;
};

TEST(SoundLinks, EachKindOfPressIsHeardAsItsOwnSoundAndOnlyThat) {
  struct Case {
    int WoodLevel;
    const char* Button;
    const char* Sound;
    const char* Why;
  };
  const Case cases[] = {
      {3, "MainScreen/TopBar/MultiplierButton", "tap", "a press that buys or opens nothing is a tap"},
      {3, "MainScreen/TopBar/SettingsButton", "dialog", "a dialog opening, not the tap of its button"},
      {3, "Page_wood/AddGeneratorButton", "dialog", "every dialog alike, not one wired by one"},
      {3, "Row_wood/Card/ManagerListButton", "dialog", "the manager list"},
      {3, "MainScreen/TopBar/PrestigeButton", "dialog", "the prestige dialog"},
      {3, "Row_wood/Card/SellButton", "coins", "a sale"},
      {3, "Row_wood/Card/UpgradeButton", "purchase", "a level bought"},
      {9, "Row_wood/Card/UpgradeButton", "milestone", "level 10 starts wood's next stage: the milestone alone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    // A new game for each case, so that no dialog left open, spent money or repeat gap carries
    // over into the next.
    Listening game(Workshop(c.WoodLevel));
    ASSERT_TRUE(game.screen.Press(c.Button)) << c.Button;
    game.screen.Frames(1);
    // Compared with a list of one, so a missing sound, a second one and a wrong one all fail.
    EXPECT_EQ(game.Heard(), std::vector<std::string>{c.Sound});
    game.screen.Frames(30);
    EXPECT_TRUE(game.Heard().empty()) << "and nothing afterwards";
  }
}

TEST(SoundLinks, TheBotsPurchasesAreHeardOneSoundAFrameAndNeverFasterThanTheRepeatGap) {
  Listening game(Workshop(3));
  game.screen.TheGame().Bot.Enabled = true;
  // The last frame each sound was heard in. The gap is measured per sound, so a tap right after a
  // purchase would not break it.
  std::map<std::string, int> lastFrame;
  int heard = 0;
  for (int frame = 0; frame < 600; ++frame) {
    game.screen.Frames(1);
    const std::vector<std::string> sounds = game.Heard();
    // Stops the test on a second sound, since the lines below look only at the first.
    ASSERT_LE(sounds.size(), 1u) << "frame " << frame;
    if (sounds.empty()) continue;
    ++heard;
    if (auto last = lastFrame.find(sounds[0]); last != lastFrame.end()) {
      // Frames become seconds at 60 a second: 6 frames apart is 0.1 s. Dividing by 60.0 and not 60
      // keeps the fraction.
      EXPECT_GE((frame - last->second) / 60.0, SoundCues::RepeatGapSeconds) << sounds[0] << " at frame " << frame;
    }
    lastFrame[sounds[0]] = frame;
  }
  // A bot that made no sound would pass every check in the loop, so this one and the next ask for
  // some.
  EXPECT_GT(heard, 0) << "the bot plays audibly";
  EXPECT_TRUE(lastFrame.count("purchase")) << "its purchases among them";
}

TEST(SoundLinks, ADrummingFingerIsAPatterNotABuzz) {
  Listening game(Workshop(3));
  // Three presses in one frame: one tap.
  for (int press = 0; press < 3; ++press) ASSERT_TRUE(game.screen.Press("MainScreen/TopBar/MultiplierButton"));
  game.screen.Frames(1);
  EXPECT_EQ(game.Heard().size(), 1u);
  // The next frame's press comes sooner than the repeat gap and is not started again.
  ASSERT_TRUE(game.screen.Press("MainScreen/TopBar/MultiplierButton"));
  game.screen.Frames(1);
  EXPECT_TRUE(game.Heard().empty());
  // The first tap sounded in the first frame, the refused press fell in the second, and after
  // these six the third press is handled in the ninth. That is 8 frames or about 0.13 s after the
  // tap, which has to be longer than the repeat gap.
  game.screen.Frames(6);
  ASSERT_TRUE(game.screen.Press("MainScreen/TopBar/MultiplierButton"));
  game.screen.Frames(1);
  EXPECT_EQ(game.Heard().size(), 1u) << "after the gap the tap is heard again";
}

TEST(SoundLinks, TheSoundSwitchAndVolumeApplyAtOnce) {
  Listening game(Workshop(3));
  engine::SoundPlayer& player = engine::SoundPlayer::Of(game.screen.Engine());
  PlayerSettings& settings = *game.screen.Engine().GetScene().Find("Game")->GetComponent<PlayerSettings>();
  EXPECT_TRUE(player.IsEnabled());
  // The setting counts in percent, the player from 0 to 1: 60 % is 0.6.
  EXPECT_FLOAT_EQ(player.Volume(), settings.VolumePercent() / 100.0f);

  ASSERT_TRUE(game.screen.Press("MainScreen/TopBar/SettingsButton"));
  game.screen.Frames(20);
  // Throws away the sound of the dialog opening, so that the volume row's press is the only play
  // on record.
  game.Heard();
  ASSERT_TRUE(game.screen.Press("Setting_volume/Button"));
  game.screen.Frames(1);
  // Reads the record and not Heard(), which gives only the names and would clear the gain needed
  // next.
  ASSERT_EQ(game.record->Plays.size(), 1u) << "the press of the volume row is heard at the new volume";
  EXPECT_FLOAT_EQ(game.record->Plays[0].Gain, settings.VolumePercent() / 100.0f);
  game.Heard();

  // Gets past the repeat gap after the volume press, so that the silence below comes from the
  // switch and not from the gap.
  game.screen.Frames(10);
  ASSERT_TRUE(game.screen.Press("Setting_sound/Button"));
  EXPECT_FALSE(player.IsEnabled());
  game.screen.Frames(1);
  ASSERT_TRUE(game.screen.Press("SettingsDialog/Panel/CloseButton"));
  game.screen.Frames(10);
  // A sale is otherwise heard as coins. The check after it covers the press of the switch, the
  // closing of the dialog and this sale together.
  ASSERT_TRUE(game.screen.Press("Row_wood/Card/SellButton"));
  game.screen.Frames(1);
  EXPECT_TRUE(game.Heard().empty()) << "switched off, not even the press that switched it is heard";
}

TEST(SoundLinks, TheStoredSwitchAndVolumeHoldFromTheFirstFrameAfterARestart) {
  struct Case {
    int SoundOn;
    int VolumePercent;
  };
  // The first case keeps a volume of 60 % behind a switch that is off: the player must hold both,
  // not report the volume as 0.
  for (const Case c : {Case{0, 60}, Case{1, 30}}) {
    auto store = Workshop(3);
    store->SetInt(PlayerSettings::SoundOnKey, c.SoundOn);
    store->SetInt(PlayerSettings::VolumeKey, c.VolumePercent);
    Listening game(std::move(store));
    const engine::SoundPlayer& player = engine::SoundPlayer::Of(game.screen.Engine());
    EXPECT_EQ(player.IsEnabled(), c.SoundOn != 0);
    EXPECT_FLOAT_EQ(player.Volume(), c.VolumePercent / 100.0f);
  }
}

// A machine without sound keeps the switch, and its row says why nothing is heard; a run
// that never looks for a device (shot) has nothing to say about one.
TEST(SoundLinks, TheSoundRowSaysWhenNoAudioDeviceWasFound) {
  struct Case {
    const char* Why;
    int Device;  // 0 never looked for, 1 none found, 2 found
    const char* Shown;
  };
  const Case cases[] = {
      {"never looked for", 0, "On"},
      {"looked for and none found", 1, "On, no audio device"},
      {"found", 2, "On"},
  };
  for (const Case& c : cases) {
    engine::LogCapture quiet;
    ScreenHarness screen(engine::build::ContentDirectory, Workshop(3));
    auto record = std::make_shared<AudioRecord>();
    // Attaching null tells the player that a device was looked for and not found. In case 0
    // nothing is attached at all, and the row must tell the two apart.
    if (c.Device == 1) engine::SoundPlayer::Of(screen.Engine()).Attach(nullptr);
    if (c.Device == 2) engine::SoundPlayer::Of(screen.Engine()).Attach(std::make_unique<RecordingAudioDevice>(record));
    screen.Frames(2);
    ASSERT_TRUE(screen.Press("MainScreen/TopBar/SettingsButton"));
    screen.Frames(2);
    SettingsPanel& panel = *screen.Engine().GetScene().FindComponents<SettingsPanel>().front();
    EXPECT_EQ(panel.ValueText("sound"), c.Shown) << c.Why;
  }
}

TEST(SoundLinks, EveryCueHasItsSoundInTheShippedContent) {
  Listening game(Workshop(3));
  for (SoundCue cue : {SoundCue::Tap, SoundCue::DialogOpened, SoundCue::Sale, SoundCue::Purchase, SoundCue::Milestone}) {
    EXPECT_TRUE(engine::SoundPlayer::Of(game.screen.Engine()).Load(SoundCues::SoundName(cue))) << SoundCues::SoundName(cue);
  }
  // Looked at after the loop has asked for every cue again, so a file read a second time would
  // push the number above CueCount.
  const std::vector<std::string>& loaded = game.record->LoadedFiles;
  EXPECT_EQ(loaded.size(), static_cast<std::size_t>(SoundCues::CueCount)) << "read once, before the first frame";
  // The capture is older than the screen, so warnings from loading the sounds at the start count
  // here too.
  EXPECT_EQ(game.quiet.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace game
