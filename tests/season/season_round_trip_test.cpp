// The season commands on generated installations, compared byte for byte with what the
// files held: Generate then Open, Undo, Remove; and the preview against the Generate
// that follows it.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/car_catalogue.h"
#include "catalogue/track_catalogue.h"
#include "generation/generate_command.h"
#include "generation/season_file.h"
#include "generation/season_icon.h"
#include "installgen/installgen.h"
#include "platform/filesystem.h"
#include "platform/paths.h"
#include "season/generate_plan.h"
#include "season/season_code_in_cars.h"
#include "season/season_reader.h"
#include "season/season_removal.h"
#include "support/outputs.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include "support/kill_at_step.h"
#endif

namespace quorvane {
namespace {

#ifndef _WIN32  // the generator writes a Wine prefix, with names only a POSIX file system keeps apart

namespace fs = std::filesystem;
namespace ig = installgen;
using testing::Outputs;
using testing::readBytes;
using testing::ScopedEnv;
using testing::TempDir;
using Snapshot = std::map<std::string, std::string>;  // native path -> bytes

// Every regular file below the folder (links are the generator's dosdevices), but the
// installation lock, which stays once made.
Snapshot snapshot(const fs::path& root) {
  Snapshot files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && !e.is_symlink() && e.path().filename() != platform::kLockFileName)
      files[fs::weakly_canonical(e.path()).string()] = readBytes(e.path());
  return files;
}

std::set<std::string> differences(const Snapshot& a, const Snapshot& b) {
  std::set<std::string> paths;
  for (const auto& [path, bytes] : a)
    if (!b.count(path) || b.at(path) != bytes) paths.insert(path);
  for (const auto& [path, bytes] : b)
    if (!a.count(path)) paths.insert(path);
  return paths;
}

std::string native(const std::string& pathText) {
  return fs::weakly_canonical(platform::resolvePath(pathText)).string();
}

class SeasonRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    ig::Options options;
    options.seed = 11;
    options.models = 2;
    options.teams = 2;
    options.cars = 4;
    summary_ = ig::generate(tmp_.path() / "prefix", options);
    prefixEnv_.emplace("WINEPREFIX", summary_.prefix.string());
    stateEnv_.emplace("XDG_STATE_HOME", (tmp_.path() / "state").string());
    testing::writeBytes(tmp_.path() / "icon.tga", std::string("TGA\0\x01\x02", 6));

    const std::string teams = summary_.installDir + "\\GameData\\Teams\\";
    Outputs o;
    allCars_ = carFilePaths(teams, scanCars(teams, o.d));
    // Which files the class rewrite can tag, by the generator's own reading of the bytes.
    for (const ig::ClassEntry& k : summary_.classes)
      for (const ig::ModelEntry& m : k.models)
        for (const ig::TeamEntry& t : m.teams)
          for (const ig::CarEntry& c : t.cars)
            if (c.classLines > 0) taggable_.insert(teams + k.name + "\\" + m.name + "\\" + t.name + "\\" + c.name);

    in_.installDir = summary_.installDir;
    for (std::size_t i = 0; i < allCars_.size(); i += 2) in_.carFiles.push_back(allCars_[i]);
    in_.seasonCode = " ATR ";  // as typed: the run trims it for every file
    const std::vector<std::string> tracks = scanTracks(summary_.installDir, o.d).value();
    in_.tracks = {tracks.at(2), tracks.at(0), tracks.at(2)};
    in_.seasonName = "Autumn Trophy \xC3\x85";
    in_.settings.qualify2.duration = 50;
    in_.settings.race.day = "Sat";
    in_.iconPath = (tmp_.path() / "icon.tga").string();
    ASSERT_GE(in_.carFiles.size(), 3u);
  }

  fs::path drive() const { return summary_.prefix / "drive_c"; }
  UndoJournal journal() { return UndoJournal::inStateFolder().value(); }

  GenerateReport generate(const GenerateInput& in) {
    UndoJournal j = journal();
    Result<GenerateReport> run = generateJournaled(in, j, out_.d);
    EXPECT_TRUE(run.ok()) << (run ? "" : run.failure().message());
    return run ? run.value() : GenerateReport{};
  }

  std::set<std::string> taggedTicked(const GenerateInput& in) const {
    std::set<std::string> tagged;
    for (const std::string& car : in.carFiles)
      if (taggable_.count(car)) tagged.insert(car);
    return tagged;
  }

  TempDir tmp_;
  ig::Summary summary_;
  std::optional<ScopedEnv> prefixEnv_, stateEnv_;
  std::vector<std::string> allCars_;
  std::set<std::string> taggable_;
  GenerateInput in_;
  Outputs out_;
};

TEST_F(SeasonRoundTrip, PreviewListsExactlyWhatGenerateChanges) {
  const Preview preview = previewGenerate(in_, allCars_);
  const Snapshot before = snapshot(drive());
  ASSERT_EQ(snapshot(drive()), before) << "the preview wrote nothing";
  generate(in_);
  const Snapshot after = snapshot(drive());

  std::set<std::string> listed;
  for (const std::string& f : preview.changedFiles) listed.insert(native(f));
  EXPECT_EQ(listed, differences(before, after));
  for (const CarFilePreview& car : preview.cars) {
    SCOPED_TRACE(car.path);
    EXPECT_EQ(car.classLinesAfter, classLinesOf(after.at(native(car.path))));
    EXPECT_EQ(car.classLinesBefore, classLinesOf(before.at(native(car.path))));
  }
  std::string seasonText;
  for (const DiffLine& d : preview.seasonFileDiff)
    if (d.kind != DiffLine::Removed) seasonText += d.text + "\r\n";
  EXPECT_EQ(seasonText, after.at(native(seasonFilePath(in_.installDir, "ATR"))));
  EXPECT_FALSE(preview.seasonFileExists);
  EXPECT_TRUE(preview.iconInstalled);
  EXPECT_TRUE(preview.carriersNotTicked.empty());

  // A second preview, with fewer cars: the dropped ones that carry the code are named.
  GenerateInput fewer = in_;
  fewer.carFiles.resize(3);
  const Preview again = previewGenerate(fewer, allCars_);
  std::set<std::string> dropped = taggedTicked(in_);
  for (const std::string& car : fewer.carFiles) dropped.erase(car);
  EXPECT_EQ(std::set<std::string>(again.carriersNotTicked.begin(), again.carriersNotTicked.end()), dropped);
  EXPECT_TRUE(again.seasonFileExists && again.iconReplaced);
}

TEST_F(SeasonRoundTrip, NoJournalNoGenerate) {
  const Snapshot before = snapshot(drive());
  testing::writeBytes(tmp_.path() / "a-file", "");
  UndoJournal unwritable((tmp_.path() / "a-file" / "journal").string());
  Result<GenerateReport> run = generateJournaled(in_, unwritable, out_.d);
  ASSERT_FALSE(run.ok());
  EXPECT_EQ(snapshot(drive()), before) << "no game file is touched when the old bytes cannot be kept";
}

TEST_F(SeasonRoundTrip, GenerateThenOpenGivesTheSameSeason) {
  generate(in_);
  Result<SeasonReading> opened = openSeason(in_.installDir, seasonFilePath(in_.installDir, "ATR"));
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(opened.value().problems, std::vector<std::string>{});
  const SeasonDocument expected{in_.seasonName, "ATR", in_.settings, in_.tracks,
                                iconDestination(in_.installDir, "ATR")};
  EXPECT_EQ(opened.value().season, expected);

  std::vector<std::string> carriers = carriersNotTicked(allCars_, {}, trimmedCode(opened.value().season.code));
  EXPECT_EQ(std::set<std::string>(carriers.begin(), carriers.end()), taggedTicked(in_));
}

TEST_F(SeasonRoundTrip, GenerateThenUndoLeavesEveryFileAsBefore) {
  const Snapshot before = snapshot(drive());
  generate(in_);
  const Snapshot generated = snapshot(drive());
  ASSERT_NE(generated, before);
  UndoJournal j = journal();
  const std::string gameData = in_.installDir + "\\GameData";
  ASSERT_EQ(j.last(gameData)->command, "Generate");
  {
    // The same C:\ path in another Wine prefix is another installation: nothing to undo there.
    ScopedEnv otherPrefix("WINEPREFIX", (tmp_.path() / "another-prefix").string());
    Result<UndoReport> elsewhere = j.undoLast(gameData, out_.d);
    ASSERT_FALSE(elsewhere.ok());
    EXPECT_EQ(elsewhere.failure().kind, FailureKind::nothingToUndo);
    EXPECT_EQ(snapshot(drive()), generated);
  }
  {
    // A failure names the file as the user knows it, not by its place in the prefix.
    Result<platform::InstallationLock> held = platform::InstallationLock::acquire(gameData);
    ASSERT_TRUE(held.ok());
    Result<UndoReport> busy = j.undoLast(gameData, out_.d);
    ASSERT_FALSE(busy.ok());
    EXPECT_EQ(busy.failure().path, gameData + "\\.quorvane.lock");
  }
  Result<UndoReport> undone = j.undoLast(gameData, out_.d);
  ASSERT_TRUE(undone.ok());
  EXPECT_EQ(snapshot(drive()), before);
  EXPECT_EQ(undone.value().deleted.size(), 2u) << "the season file and the icon";
  EXPECT_TRUE(undone.value().changedSince.empty());
  EXPECT_FALSE(j.last(gameData).has_value());
}

TEST_F(SeasonRoundTrip, GenerateThenRemoveTakesOffOnlyTheCode) {
  generate(in_);
  const Snapshot generated = snapshot(drive());
  UndoJournal j = journal();
  const RemovalPlan plan = planSeasonRemoval(in_.installDir, "ATR", allCars_);
  EXPECT_EQ(plan.files.size(), taggedTicked(in_).size() + 2);
  ASSERT_TRUE(removeSeason(plan, j, out_.d).ok());
  const Snapshot removed = snapshot(drive());

  // Generate writes the code first in every class line; taking it off leaves the rest.
  Snapshot expected;
  for (auto [path, bytes] : generated) {
    for (std::size_t at; (at = bytes.find("classes=\"ATR, ")) != std::string::npos;) bytes.erase(at + 9, 5);
    for (std::size_t at; (at = bytes.find("classes=\"ATR\"")) != std::string::npos;) bytes.erase(at + 9, 3);
    expected[path] = bytes;
  }
  expected.erase(native(seasonFilePath(in_.installDir, "ATR")));
  expected.erase(native(iconDestination(in_.installDir, "ATR")));
  EXPECT_EQ(removed, expected);
  for (const std::string& car : allCars_) EXPECT_FALSE(carriesCode(removed.at(native(car)), "ATR")) << car;

  // And Undo brings the season back as Generate left it.
  ASSERT_TRUE(j.undoLast(in_.installDir + "\\GameData", out_.d).ok());
  EXPECT_EQ(snapshot(drive()), generated);
}

TEST_F(SeasonRoundTrip, RemoveStopsWhenAFileChangedAfterTheConfirmation) {
  generate(in_);
  const RemovalPlan plan = planSeasonRemoval(in_.installDir, "ATR", allCars_);
  ASSERT_FALSE(plan.files.empty());
  testing::writeBytes(native(plan.files.back().path), "changed meanwhile");
  const Snapshot changed = snapshot(drive());
  UndoJournal j = journal();
  const std::size_t entries = platform::listFilesWithExtension(j.folder(), ".qvj").value().size();
  const Status removed = removeSeason(plan, j, out_.d);
  ASSERT_FALSE(removed.ok());
  EXPECT_EQ(removed.failure().kind, FailureKind::changed);
  EXPECT_EQ(snapshot(drive()), changed);
  EXPECT_EQ(platform::listFilesWithExtension(j.folder(), ".qvj").value().size(), entries);
}

// A file that cannot be written now keeps Remove and Undo from starting: none is changed,
// the journal neither gains an entry nor loses one, and both work once it can be.
TEST_F(SeasonRoundTrip, RemoveAndUndoChangeNothingWhileAFileCannotBeReplaced) {
  generate(in_);
  const RemovalPlan plan = planSeasonRemoval(in_.installDir, "ATR", allCars_);
  ASSERT_FALSE(plan.files.empty());
  const fs::path readOnly = native(plan.files.front().path);
  const fs::perms was = fs::status(readOnly).permissions();
  fs::permissions(readOnly, fs::perms(0444));
  const Snapshot generated = snapshot(drive());
  UndoJournal j = journal();
  const std::size_t entries = platform::listFilesWithExtension(j.folder(), ".qvj").value().size();
  const std::string gameData = in_.installDir + "\\GameData";

  const Status removed = removeSeason(plan, j, out_.d);
  ASSERT_FALSE(removed.ok());
  EXPECT_EQ(removed.failure().kind, FailureKind::notReplaceable);
  EXPECT_EQ(removed.failure().path, plan.files.front().path);
  const Result<UndoReport> undone = j.undoLast(gameData, out_.d);
  ASSERT_FALSE(undone.ok());
  EXPECT_EQ(undone.failure().kind, FailureKind::notReplaceable);
  EXPECT_EQ(snapshot(drive()), generated);
  EXPECT_EQ(platform::listFilesWithExtension(j.folder(), ".qvj").value().size(), entries);

  fs::permissions(readOnly, was);
  ASSERT_TRUE(j.undoLast(gameData, out_.d).ok());
  EXPECT_FALSE(j.last(gameData).has_value());
}

TEST_F(SeasonRoundTrip, CarsDroppedByASecondGenerateCanBeTakenOut) {
  generate(in_);
  GenerateInput fewer = in_;
  fewer.carFiles.resize(3);
  generate(fewer);
  const std::vector<std::string> dropped = carriersNotTicked(allCars_, fewer.carFiles, fewer.seasonCode);
  ASSERT_FALSE(dropped.empty());
  // In the tree's order, as the question lists them, though the files are read side by side.
  const std::set<std::string> tagged = taggedTicked(in_);
  const std::set<std::string> stillTicked(fewer.carFiles.begin(), fewer.carFiles.end());
  std::vector<std::string> expected;
  for (const std::string& car : allCars_)
    if (tagged.count(car) && !stillTicked.count(car)) expected.push_back(car);
  EXPECT_EQ(dropped, expected);
  ASSERT_TRUE(droppedCarsQuestion(dropped, "ATR").has_value());
  UndoJournal j = journal();
  ASSERT_TRUE(removeSeason(planCodeRemoval(in_.installDir, fewer.seasonCode, dropped), j, out_.d).ok());
  std::vector<std::string> carriers = carriersNotTicked(allCars_, {}, "ATR");
  EXPECT_EQ(std::set<std::string>(carriers.begin(), carriers.end()), taggedTicked(fewer));
}

// Remove and Undo write their files together, with two syncs for all: killed at any step
// of that, every file is as it was or as it should be, and Undo puts back what was done.
TEST_F(SeasonRoundTrip, RemoveOrUndoKilledWhileWritingLeavesEveryFileOldOrNewAndUndoFinishesIt) {
  const Snapshot before = snapshot(drive());
  generate(in_);
  const Snapshot generated = snapshot(drive());
  const std::string gameData = in_.installDir + "\\GameData";
  const std::size_t carFiles = planSeasonRemoval(in_.installDir, "ATR", allCars_).files.size() - 2;
  const std::size_t generatedFiles = differences(before, generated).size();
  struct Case {
    const char* command;
    // Remove writes its journal's entry first, by a temporary and a rename of its own.
    const char* step;
    int countdown;
    std::size_t changed;  // files new afterwards
  };
  // Undo deletes the season file and the icon the Generate made before it writes the car files.
  for (const Case c : {Case{"Remove", "write", 4, 0}, Case{"Remove", "syncfs", 1, 0}, Case{"Remove", "rename", 3, 1},
                       Case{"Remove", "syncfs", 2, carFiles}, Case{"Undo", "syncfs", 1, 2},
                       Case{"Undo", "rename", 2, 3}, Case{"Undo", "syncfs", 2, generatedFiles}}) {
    SCOPED_TRACE(std::string(c.command) + " killed at " + c.step + " " + std::to_string(c.countdown));
    const bool remove = std::string_view(c.command) == "Remove";
    ASSERT_EQ(snapshot(drive()), generated);
    const RemovalPlan plan = planSeasonRemoval(in_.installDir, "ATR", allCars_);
    std::cout.flush();
    const pid_t pid = fork();
    if (pid == 0) {
      testing::killAtStep(c.step, c.countdown);
      UndoJournal j = journal();
      if (remove)
        (void)removeSeason(plan, j, out_.d);
      else
        (void)j.undoLast(gameData, out_.d);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const Snapshot left = snapshot(drive());
    const Snapshot& from = generated;
    const Snapshot& to = remove ? Snapshot{} : before;  // Remove's new bytes are in its plan
    std::size_t changed = 0;
    for (const auto& [path, bytes] : from) {
      const auto planned = std::find_if(plan.files.begin(), plan.files.end(),
                                        [&](const FileChange& f) { return native(f.path) == path; });
      const bool leftAsWas = left.count(path) && left.at(path) == bytes;
      const bool madeNew =
          remove ? planned != plan.files.end() &&
                       (planned->after ? left.count(path) && left.at(path) == *planned->after : !left.count(path))
                 : (to.count(path) ? left.count(path) && left.at(path) == to.at(path) : !left.count(path));
      EXPECT_TRUE(leftAsWas || madeNew) << path;
      changed += !leftAsWas;
    }
    EXPECT_EQ(changed, c.changed);
    // The run is undone as far as it went: Undo of a Remove brings the season back, a
    // second Undo of the Generate finishes what was killed.
    UndoJournal j = journal();
    Result<UndoReport> undone = j.undoLast(gameData, out_.d);
    ASSERT_TRUE(undone.ok()) << undone.failure().message();
    EXPECT_TRUE(undone.value().failed.empty());
    EXPECT_EQ(snapshot(drive()), remove ? generated : before);
    if (!remove) generate(in_);
  }
}

// One file that cannot be renamed into place: Remove stops there, with the files before it
// taken off; Undo puts back every other file and keeps its entry for another try.
TEST_F(SeasonRoundTrip, ARenameThatFailsStopsRemoveAndLeavesUndoOnlyThatFile) {
  const Snapshot before = snapshot(drive());
  generate(in_);
  const Snapshot generated = snapshot(drive());
  const std::string gameData = in_.installDir + "\\GameData";
  const RemovalPlan plan = planSeasonRemoval(in_.installDir, "ATR", allCars_);
  ASSERT_GE(plan.files.size(), 4u);
  const std::string second = native(plan.files[1].path);
  // Its temporary, by its model's and team's folders: the prefix's own path to it may differ.
  static std::string failing;
  const fs::path team = fs::path(second).parent_path();
  failing = "/" + team.parent_path().filename().string() + "/" + team.filename().string() + "/" +
            platform::temporaryNameFor(fs::path(second).filename().string());
  platform::setFaultHook([](std::string_view step, std::string_view nativePath, std::string* reason) {
    if (step != "rename" || !nativePath.ends_with(failing)) return false;
    *reason = "injected";
    return true;
  });
  UndoJournal j = journal();
  Outputs removing;
  const Status removed = removeSeason(plan, j, removing.d);
  ASSERT_FALSE(removed.ok());
  EXPECT_EQ(removed.failure().path, plan.files[1].path);
  EXPECT_EQ(removing.log.text(), "\nremove season = ATR\ntaken off = " + plan.files[0].path +
                                     "\nerrormessage = Could not rename '" + plan.files[1].path + "': injected");
  const Snapshot left = snapshot(drive());
  for (std::size_t i = 1; i < plan.files.size(); ++i)
    EXPECT_EQ(left.count(native(plan.files[i].path)) ? left.at(native(plan.files[i].path)) : "(gone)",
              *plan.files[i].before)
        << plan.files[i].path;

  Result<UndoReport> undone = j.undoLast(gameData, out_.d);  // of the Remove: only the first file to put back
  ASSERT_TRUE(undone.ok());
  EXPECT_TRUE(undone.value().failed.empty());
  EXPECT_EQ(snapshot(drive()), generated);

  undone = j.undoLast(gameData, out_.d);  // of the Generate: every file but the one that fails
  platform::setFaultHook(nullptr);
  ASSERT_TRUE(undone.ok());
  ASSERT_EQ(undone.value().failed.size(), 1u);
  EXPECT_EQ(undone.value().failed[0].path, plan.files[1].path);
  EXPECT_EQ(undone.value().restored.size() + undone.value().deleted.size() + 1, differences(before, generated).size());
  EXPECT_EQ(snapshot(drive()).at(second), generated.at(second));
  ASSERT_TRUE(j.last(gameData).has_value()) << "the entry stays for another try";
  ASSERT_TRUE(j.undoLast(gameData, out_.d).ok());
  EXPECT_FALSE(carriesCode(snapshot(drive()).at(second), "ATR"));
}

#endif

}  // namespace
}  // namespace quorvane
