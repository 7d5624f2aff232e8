// A car file a killed run left half rewritten in place, with the backup of its old bytes
// beside it, is put back before the start-up, Open season or Preview changes read it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include "form/fake_window.h"
#include "form/main_form.h"
#include "platform/filesystem.h"
#include "platform/registry.h"
#include "platform/replace_in_place.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

#ifndef _WIN32  // the installation is put in place through a Wine prefix

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using form::ControlId;
using form::TrackList;

// A Remove season of ATR killed while it rewrote the file: the shorter untagged bytes are
// written over the tagged ones, whose tail is still there.
const std::string kTagged = "Name=A\r\nclasses=\"ATR, GT\"\r\nTyres=Soft\r\n";
const std::string kUntagged = "Name=A\r\nclasses=\"GT\"\r\nTyres=Soft\r\n";
const std::string kTorn = kUntagged + kTagged.substr(kUntagged.size());

class InterruptedRewrite : public ::testing::Test {
 protected:
  InterruptedRewrite() {
    writeBytes(teams / "GT/M1/T1/b.car", "Name=B\r\nClasses=\"GT\"\r\n");
    writeBytes(teams / "GT/M1/T1/d.car", "Name=D\r\nClasses=\"GT\"\r\n");
    fs::create_directories(teams / "NGT");
    fs::create_directories(teams / "24H");
    fs::create_directories(gameData / "Locations/Monza");
    fs::create_directories(gameData / "Locations/Spa");
    writeBytes(prefix.driveC() / "icon.tga", "TGA");
  }
  // The season ATR with these cars, b.car and d.car ticked, and every other one not.
  void enterSeason(std::initializer_list<const char*> cars) {
    for (form::NodeId n = 0; n < form.carTree().size(); ++n)
      if (form.carTree().level(n) == form::CarTree::Level::car) form.onCarTicked(n, false);
    for (const char* car : cars) form.onCarTicked(*node(car), true);
    form.onCarTicked(*node("b.car"), true);
    form.onCarTicked(*node("d.car"), true);
    while (!window.tracks[TrackList::notAdded].empty()) {
      form.onTrackSelected(TrackList::notAdded, 0);
      form.onAddTrack();
    }
    window.texts[ControlId::seasonCodeBox] = "ATR";
    window.texts[ControlId::seasonNameBox] = "Cup";
    window.texts[ControlId::iconPathBox] = "C:\\icon.tga";
  }
  // `car` as the killed run left it: torn, its old bytes in the backup beside it.
  void tear(const fs::path& car) {
    writeBytes(car, kTorn);
    writeBytes(backupOf(car), kTagged);
  }
  static fs::path backupOf(const fs::path& car) {
    return car.parent_path() / platform::backupNameFor(car.filename().string());
  }
  std::string carPath(const char* rest) const {
    return "C:\\Games\\GTR\\GameData\\Teams\\GT\\M1\\" + std::string(rest);
  }
  std::optional<form::NodeId> node(const std::string& label) const {
    for (form::NodeId n = 0; n < form.carTree().size(); ++n)
      if (form.carTree().label(n) == label) return n;
    return std::nullopt;
  }
  // Someone else's run holding the lock, as another process would.
  platform::InstallationLock holdLock() {
    Result<platform::InstallationLock> lock = platform::InstallationLock::acquire("C:\\Games\\GTR\\GameData");
    EXPECT_TRUE(lock.ok()) << lock.failure().message();
    return std::move(lock.value());
  }

  WinePrefix prefix{"C:\\Games\\GTR"};
  fs::path gameData = prefix.driveC() / "Games/GTR/GameData";
  fs::path teams = gameData / "Teams";
  fs::path a = teams / "GT/M1/T1/a.car";
  fs::path c = teams / "GT/M1/T2/c.car";
  std::ostringstream console;
  FakeWindow window;
  form::MainForm form{window, {&window, &window, &window}, console};
};

TEST_F(InterruptedRewrite, StartUpPutsTheOldBytesBackWithOrWithoutScansAhead) {
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "scans ahead" : "scanning by itself");
    tear(a);
    std::unique_ptr<form::StartUpScans> scans;
    platform::LookupScope lookup;
    if (ahead) scans = form::StartUpScans::begin();
    form.startUp(scans.get());
    EXPECT_EQ(readBytes(a), kTagged);
    EXPECT_FALSE(fs::exists(backupOf(a)));
    EXPECT_TRUE(node("a.car"));
    EXPECT_TRUE(window.warnings.empty()) << window.warnings.front().text;
  }
}

TEST_F(InterruptedRewrite, OpenSeasonTicksTheCarriersAsTheyWereBeforeTheKilledRun) {
  writeBytes(a, kUntagged);
  writeBytes(c, kUntagged);
  form.startUp();
  enterSeason({"a.car", "c.car"});
  form.onGenerate();
  ASSERT_TRUE(window.warnings.empty()) << window.warnings.front().text;
  ASSERT_EQ(readBytes(a), kTagged);
  enterSeason({});
  form.onCarTicked(*node("b.car"), false);

  tear(a);  // a Remove season of ATR, killed
  window.chosenFile = (gameData / "ATR.GDB").string();
  form.onOpenSeason();
  EXPECT_EQ(readBytes(a), kTagged);
  EXPECT_FALSE(fs::exists(backupOf(a)));
  EXPECT_TRUE(form.carTree().ticked(*node("a.car")));
  EXPECT_TRUE(form.carTree().ticked(*node("c.car")));
}

TEST_F(InterruptedRewrite, PreviewReadsTheTickedAndTheOtherCarFilesAsTheyWere) {
  writeBytes(a, kTagged);
  writeBytes(c, kTagged);
  form.startUp();
  enterSeason({"a.car"});
  tear(a);
  tear(c);

  form.onPreviewChanges();
  ASSERT_EQ(window.textsShown.size(), 1u);
  const std::string& text = window.textsShown[0].text;
  EXPECT_NE(text.find("  " + carPath("T1\\a.car") + "\n    = classes=\"ATR, GT\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Car files that carry the code but are not ticked (they stay in the season):\n  " +
                      carPath("T2\\c.car") + "\n"),
            std::string::npos)
      << text;
  for (const fs::path& car : {a, c}) {
    EXPECT_EQ(readBytes(car), kTagged);
    EXPECT_FALSE(fs::exists(backupOf(car)));
  }
}

TEST_F(InterruptedRewrite, WhileAnotherRunHoldsTheLockNothingIsTouchedAndTheUserIsTold) {
  tear(a);
  {
    const platform::InstallationLock other = holdLock();
    form.startUp();
    ASSERT_EQ(window.warnings.size(), 1u);
    EXPECT_EQ(window.warnings[0],
              (Message{"A run that was stopped while it rewrote these car files kept their old bytes beside them, "
                       "and they could not be put back now: Could not lock "
                       "'C:\\Games\\GTR\\GameData\\.quorvane.lock': another generate is running for this "
                       "installation\n\nUntil they are, the game may read these files half written. Quorvane puts "
                       "them back when it next starts and no other run is writing to the installation:\n" +
                           carPath("T1\\a.car"),
                       "Interrupted Write"}));

    enterSeason({"a.car"});
    // Why nothing was put back is logged before the command's own lines.
    const std::string why =
        "\nerrormessage = Could not lock 'C:\\Games\\GTR\\GameData\\.quorvane.lock': another generate is running "
        "for this installation\n";
    form.onPreviewChanges();
    EXPECT_EQ(window.textsShown.size(), 1u);  // read as it is
    EXPECT_NE(window.pane.find(why + "preview = ATR\n"), std::string::npos) << window.pane;
    window.chosenFile = (gameData / "none.GDB").string();
    form.onOpenSeason();
    EXPECT_NE(window.pane.find(why + "open season = " + *window.chosenFile + "\nerrormessage = "), std::string::npos)
        << window.pane;
    EXPECT_EQ(readBytes(a), kTorn);
    EXPECT_EQ(readBytes(backupOf(a)), kTagged);
  }
  EXPECT_EQ(window.warnings.size(), 2u);  // the season file that is not there, nothing else
}

}  // namespace
}  // namespace quorvane::testing

#endif
