/*
 * Runs scanCars and the two listing functions over small trees in a temporary directory, and
 * compares the tree as describe writes it, the console trace and the log. The fixture writes files
 * through native paths, while the code under test gets root_, the same place spelled with
 * backslashes. Failures are made with ScopedFault, which hits paths by their ending. Expected
 * traces are spelled out, so a change in their order or wording fails here.
 */
#include "catalogue/car_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/catalogue_support.h"
#include "platform/replace_in_place.h"
#include "support/system_reason.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::describe;
using testing::Outputs;
using testing::ScopedFault;
using testing::TempDir;
using testing::writeBytes;
using Names = std::vector<std::string>;

// Its second line begins with the class word, which is what makes a file qualify; the value plays
// no part.
const char* const kQualifies = "Name=x\r\nClasses=\"GT\"\r\n";

class CarCatalogueTest : public ::testing::Test {
 protected:
  // The Teams directory; the installation directory is the temporary directory itself.
  fs::path teams() const { return tmp_.path() / "GameData" / "Teams"; }
  void car(const std::string& relative, const char* content = kQualifies) { writeBytes(teams() / relative, content); }
  void dir(const std::string& relative) { fs::create_directories(teams() / relative); }

  TempDir tmp_;
  // Built from tmp_, so it must be declared after it. Tests append names directly, which needs the
  // closing backslash.
  const std::string root_ = tmp_.str() + "\\GameData\\Teams\\";
  Outputs o_;
};

// The files are made out of order, M2 before M1, yet come back sorted, while the classes keep the
// order GT, NGT, 24H.
TEST_F(CarCatalogueTest, WalksEachClassTwiceInListingOrder) {
  car("GT/M2/T3/c.car");
  car("GT/M1/T2/b.car");
  car("GT/M1/T1/a.car");
  car("NGT/N1/U1/d.car");
  car("24H/H1/V1/e.car");

  const auto classes = scanCars(root_, o_.d);

  EXPECT_EQ(describe(classes),
            "GT\n"
            "  M1\n"
            "    T1: a.car\n"
            "    T2: b.car\n"
            "  M2\n"
            "    T3: c.car\n"
            "NGT\n"
            "  N1\n"
            "    U1: d.car\n"
            "24H\n"
            "  H1\n"
            "    V1: e.car\n");
  const std::string gt = root_ + "GT\\";
  // A model's teams are all named before the first of them is opened: T1 and T2, then their two
  // paths, and only then M2's T3.
  const std::string gtWalk =
      "streng = M1\n"
      "streng = M2\n"
      "streng = T1\n"
      "streng = T2\n"
      "s = " +
      gt +
      "M1\\T1\\\n"
      "s = " +
      gt +
      "M1\\T2\\\n"
      "streng = T3\n"
      "s = " +
      gt + "M2\\T3\\\n";
  const std::string ngtWalk =
      "streng = N1\n"
      "streng = U1\n"
      "s = " +
      root_ + "NGT\\N1\\U1\\\n";
  const std::string walk24 =
      "streng = H1\n"
      "streng = V1\n"
      "s = " +
      root_ + "24H\\H1\\V1\\\n";
  // Each class finishes both of its walks before the next class begins.
  EXPECT_EQ(o_.console(), gtWalk + gtWalk + ngtWalk + ngtWalk + walk24 + walk24);
  // Only GT cars are logged, and once each although the directories are walked twice.
  EXPECT_EQ(o_.log.text(),
            "key = a.car\n"
            "value = " +
                gt +
                "M1\\T1\\a.car\n"
                "key = b.car\n"
                "value = " +
                gt +
                "M1\\T2\\b.car\n"
                "key = c.car\n"
                "value = " +
                gt + "M2\\T3\\c.car\n");
}

TEST_F(CarCatalogueTest, ListsEveryQualifyingGtFileWithItsPathEvenWhenNamesRepeat) {
  car("GT/M/T1/same.car");
  car("GT/M/T2/same.car");
  car("GT/M/T2/Other.CAR");                // the extension in any letter case
  car("GT/M/T2/plain.car", "Name=x\r\n");  // no class line
  car("GT/M/T2/notes.txt");
  // The blank before the word disqualifies the file, so T3 stays in the tree with no cars.
  car("GT/M/T3/plain.car", " Classes=GT");
  car("NGT/M/T/ngt.car");

  const auto classes = scanCars(root_, o_.d);

  EXPECT_EQ(describe(classes),
            "GT\n"
            "  M\n"
            "    T1: same.car\n"
            "    T2: Other.CAR same.car\n"
            "    T3:\n"
            "NGT\n"
            "  M\n"
            "    T: ngt.car\n"
            "24H\n");
  const std::string m = root_ + "GT\\M\\";
  // The log is no map by name: same.car has two entries, told apart by their paths.
  EXPECT_EQ(o_.log.text(),
            "key = same.car\n"
            "value = " +
                m +
                "T1\\same.car\n"
                "key = Other.CAR\n"
                "value = " +
                m +
                "T2\\Other.CAR\n"
                "key = same.car\n"
                "value = " +
                m + "T2\\same.car\n");
}

TEST_F(CarCatalogueTest, LooksOnlyAtTheThreeClassesAndTheThreeLevelsBelowThem) {
  car("GT/loose.car");  // a file in a class directory
  car("GT/M/m.car");    // a file in a model directory
  car("GT/M/T/t.car");
  car("GT/M/T/Sub/deep.car");  // a directory below a team
  dir("GT/Empty");             // a model without teams
  car("Other/M/T/other.car");  // not a class
  car("GTX/M/T/gtx.car");
  dir("NGT");  // a class without models; no 24H at all

  const auto classes = scanCars(root_, o_.d);

  EXPECT_EQ(describe(classes),
            "GT\n"
            "  Empty\n"
            "  M\n"
            "    T: t.car\n"
            "NGT\n"
            "24H\n");
  // Empty is named but has no team to open; NGT and the absent 24H add no line, though all three
  // keep a record.
  const std::string walk =
      "streng = Empty\n"
      "streng = M\n"
      "streng = T\n"
      "s = " +
      root_ + "GT\\M\\T\\\n";
  EXPECT_EQ(o_.console(), walk + walk);
  EXPECT_EQ(o_.log.text(), "key = t.car\nvalue = " + root_ + "GT\\M\\T\\t.car\n");
}

// An absent root is no error: the three class records are still returned, and nothing is written.
TEST_F(CarCatalogueTest, NoTeamsDirectoryGivesThreeEmptyClassesAndNoTrace) {
  const auto classes = scanCars(root_, o_.d);
  EXPECT_EQ(describe(classes), "GT\nNGT\n24H\n");
  EXPECT_EQ(o_.console(), "");
  EXPECT_EQ(o_.log.text(), "");
}

TEST_F(CarCatalogueTest, AnUnreadableCarFileIsLeftOutAndTheScanGoesOn) {
  car("GT/M/T1/a.car");
  car("GT/M/T1/bad.car");
  car("GT/M/T1/c.car");
  car("GT/M/T2/d.car");
  const std::string t1 = root_ + "GT\\M\\T1\\";
  const std::string t2 = root_ + "GT\\M\\T2\\";

  for (const char* step : {"open", "read"}) {
    // Fresh for each step, as the shared o_ would carry the first round's text into the second.
    Outputs o;
    ScopedFault fault(step, "/GT/M/T1/bad.car");
    const auto classes = scanCars(root_, o.d);

    EXPECT_EQ(describe(classes), "GT\n  M\n    T1: a.car c.car\n    T2: d.car\nNGT\n24H\n") << step;
    // The failure is reported between T1's line and T2's, in both walks, and costs only bad.car.
    const std::string walk =
        "streng = M\n"
        "streng = T1\n"
        "streng = T2\n"
        "s = " +
        t1 +
        "\n"
        "The file could not be read:\n"
        "Could not " +
        step + " '" + t1 +
        "bad.car': injected\n"
        "s = " +
        t2 + "\n";
    EXPECT_EQ(o.console(), walk + walk) << step;
    EXPECT_EQ(o.log.text(), "key = a.car\nvalue = " + t1 +
                                "a.car\n"
                                "key = c.car\nvalue = " +
                                t1 +
                                "c.car\n"
                                "key = d.car\nvalue = " +
                                t2 + "d.car\n")
        << step;
  }
}

TEST_F(CarCatalogueTest, ADirectoryThatCannotBeListedLeavesItsRecordEmpty) {
  car("GT/M1/T1/a.car");
  car("GT/M1/T2/b.car");
  car("GT/M2/T3/c.car");
  const std::string gt = root_ + "GT\\";
  {
    // The closing slash limits the fault to the model directory itself, as the path of a team
    // below it ends differently.
    ScopedFault fault("opendir", "/GT/M1/");  // a model directory
    Outputs o;
    EXPECT_EQ(describe(scanCars(root_, o.d)), "GT\n  M1\n  M2\n    T3: c.car\nNGT\n24H\n");
    // M1 is named by its parent's listing, but none of its teams is, and the scan goes on with M2.
    const std::string walk =
        "streng = M1\n"
        "streng = M2\n"
        "The process failed: IOError: Could not opendir '" +
        gt +
        "M1\\': injected (in listDirectories)\n"
        "streng = T3\n"
        "s = " +
        gt + "M2\\T3\\\n";
    EXPECT_EQ(o.console(), walk + walk);
  }
  {
    ScopedFault fault("opendir", "/GT/M1/T1/");  // a team directory
    Outputs o;
    EXPECT_EQ(describe(scanCars(root_, o.d)), "GT\n  M1\n    T1:\n    T2: b.car\n  M2\n    T3: c.car\nNGT\n24H\n");
    // Here the teams were listed before the fault, so T1 keeps an empty record and T2 is still
    // read.
    const std::string walk =
        "streng = M1\n"
        "streng = M2\n"
        "streng = T1\n"
        "streng = T2\n"
        "s = " +
        gt +
        "M1\\T1\\\n"
        "The prosess failed : IOError: Could not opendir '" +
        gt +
        "M1\\T1\\': injected (in listFilesWithExtension)\n"
        "s = " +
        gt +
        "M1\\T2\\\n"
        "streng = T3\n"
        "s = " +
        gt + "M2\\T3\\\n";
    EXPECT_EQ(o.console(), walk + walk);
    EXPECT_EQ(o.log.text(), "key = b.car\nvalue = " + gt +
                                "M1\\T2\\b.car\n"
                                "key = c.car\nvalue = " +
                                gt + "M2\\T3\\c.car\n");
  }
}

TEST_F(CarCatalogueTest, ListingOperationsTellAbsentFromEmpty) {
  dir("GT/Empty");
  car("GT/file.car");
  const std::string missing = root_ + "Missing\\";

  // nullopt means no such directory, and a path that names a file gives the same; an empty list
  // means a directory without subfolders.
  EXPECT_EQ(listCarFolders(missing, o_.d), std::nullopt);
  EXPECT_EQ(listCarFolders(root_ + "GT\\file.car", o_.d), std::nullopt);
  EXPECT_EQ(o_.console(), "");  // no trace for a directory that is not there
  EXPECT_EQ(listCarFolders(root_ + "GT\\Empty\\", o_.d), Names{});
  EXPECT_EQ(scanTeamFolder(root_ + "GT\\Empty\\", o_.d), Names{});

  EXPECT_EQ(scanTeamFolder(missing, o_.d), std::nullopt);
  // scanTeamFolder writes its path before it lists, so the line stands for the missing directory
  // too, followed by an error where listCarFolders stays silent.
  EXPECT_EQ(o_.console(), "s = " + root_ +
                              "GT\\Empty\\\n"
                              "s = " +
                              missing +
                              "\n"
                              "The prosess failed : FileNotFound: Could not list '" +
                              missing + "': " + testing::reasonPathNotFound() + " (in listFilesWithExtension)\n");
}

// A killed rewrite's backup shows in the team listing the scan makes anyway: the recovery
// is asked about exactly those folders, and what it put back is what the records show.
TEST_F(CarCatalogueTest, FoldersHoldingABackupAreRecoveredAndReadAgain) {
  car("GT/M1/T1/a.car", "Name=x\r\nClas");  // torn: no class line left
  car("GT/M1/T1/" + platform::backupNameFor("a.car"), kQualifies);
  car("GT/M1/T2/b.car");
  car("GT/M1/T2/" + platform::backupNameFor("gone.car"), kQualifies);
  car("GT/M1/T3/c.car");
  const std::string m1 = root_ + "GT\\M1\\";

  std::vector<InterruptedRewrites> asked;
  // Plays the recovery: it puts back a.car alone, so T1 shows its car only if the folder is read
  // after the callback returns.
  const auto classes = scanCars(root_, o_.d, [&](const InterruptedRewrites& found) {
    asked.push_back(found);
    writeBytes(teams() / "GT/M1/T1/a.car", kQualifies);
  });
  // One call covers the whole scan, although two folders hold backups and each class is walked
  // twice.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].folders, (Names{m1 + "T1\\", m1 + "T2\\"}));
  // a.car is still there, so it is named itself; gone.car is not, so its backup is named instead.
  EXPECT_EQ(asked[0].files, (Names{m1 + "T1\\a.car", m1 + "T2\\" + platform::backupNameFor("gone.car")}));
  EXPECT_EQ(describe(classes),
            "GT\n"
            "  M1\n"
            "    T1: a.car\n"
            "    T2: b.car\n"
            "    T3: c.car\n"
            "NGT\n"
            "24H\n");

  // With the backups gone, a scan must not call the recovery at all.
  fs::remove(teams() / "GT/M1/T1" / platform::backupNameFor("a.car"));
  fs::remove(teams() / "GT/M1/T2" / platform::backupNameFor("gone.car"));
  scanCars(root_, o_.d, [](const InterruptedRewrites&) { ADD_FAILURE() << "asked without a backup"; });
}

}  // namespace
}  // namespace quorvane
