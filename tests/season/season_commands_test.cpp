/*
 * Checks the command that opens a season file, and the texts shown around opening, undoing and
 * removing. The command runs on a temporary installation and is judged by the season it returns,
 * the log and the console. The message functions get reports and plans built by hand, so their
 * wording is tested without the files named in them. Texts are compared whole, together with their
 * window titles, so any change of wording has to be made here as well.
 */
#include "season/season_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generation/season_file.h"
#include "support/outputs.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

using testing::Outputs;
using testing::TempDir;
using testing::utf8Path;
using testing::writeBytes;

TEST(OpenSeasonCommand, LogsWhatItReadAndLeavesOutTracksNotInstalled) {
  TempDir install;
  const std::string path = seasonFilePath(install.str(), "ATR");
  writeBytes(install.path() / "GameData" / "ATR.GDB",
             seasonFileText("Autumn", "ATR", SeasonSettings{}, {"Harbourline", "Gone", "northfield"}));
  // These four bytes are no image, yet the icon's path is expected below, so opening a season does
  // not depend on what the icon holds.
  writeBytes(install.path() / "GameData" / "ATRIcon.tga", "icon");
  Outputs o;
  Result<SeasonReading> opened = openSeasonCommand(install.str(), path, {"Northfield", "Harbourline"}, o.d);
  ASSERT_TRUE(opened.ok());
  // The order is the file's, the spelling the installation's: "northfield" in the file comes back
  // as "Northfield", after Harbourline, although the installed list has it first.
  EXPECT_EQ(opened.value().season.tracks, (std::vector<std::string>{"Harbourline", "Northfield"}));
  EXPECT_EQ(opened.value().season.iconPath, install.str() + "\\GameData\\ATRIcon.tga");
  const std::string problem = "The track \"Gone\" is not installed; it is left out of the race order.";
  // The log has a line break before each entry and the console one after it, so the same two
  // entries differ only in where the breaks stand.
  EXPECT_EQ(o.log.text(), "\nopen season = " + path + "\nnot understood = " + problem);
  EXPECT_EQ(o.console(), "open season = " + path + "\nnot understood = " + problem + "\n");
  EXPECT_EQ(
      problemsMessage(opened.value()),
      (Message{"The season file was read as far as it goes. Not everything in it could be understood:\n\n" + problem,
               "Season File Warning"}));
}

TEST(OpenSeasonCommand, AFileThatCannotBeReadIsLoggedAndReturned) {
  TempDir install;
  const std::string path = seasonFilePath(install.str(), "NONE");
  Outputs o;
  // Nothing was written into this installation, so there is no file to read. The caller gets the
  // failure, and the log holds that same failure's message.
  Result<SeasonReading> opened = openSeasonCommand(install.str(), path, {}, o.d);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(o.log.text(), "\nopen season = " + path + "\nerrormessage = " + opened.failure().message());
}

TEST(SeasonMessages, SayWhatWasDoneAndWhatWasNot) {
  // The fields are filled by position: command, label, files put back, files deleted, files
  // changed since, failures, and last the failure to drop the journal entry. Three of the lists
  // hold plain paths, so two of them swapped would still compile and show only in the text.
  UndoReport report{
      "Generate",       "ATR",
      {"C:\\G\\a.car"}, {"C:\\G\\GameData\\ATR.GDB"},
      {"C:\\G\\b.car"}, {Failure{FailureKind::ioError, "replace", "C:\\G\\c.car", "disk full", "replaceFile"}},
      std::nullopt};
  EXPECT_EQ(undoMessage(report),
            (Message{"Undone: Generate ATR.\n\nPut back as they were:\nC:\\G\\a.car\n\nDeleted, as the change had "
                     "created them:\nC:\\G\\GameData\\ATR.GDB\n\nChanged by someone else since, so left as they "
                     "are:\nC:\\G\\b.car\n\nCould not be put back (Undo can be tried again):\nCould not replace "
                     "'C:\\G\\c.car': disk full",
                     "Undo Last Change"}));
  // This kind of failure gets an explanation of its own, with the failure's path worked into it.
  EXPECT_EQ(undoMessage(Failure{FailureKind::nothingToUndo, "undo", "C:\\G\\GameData", "", ""}),
            (Message{"There is no change to undo.\n\nUndo acts only on the installation this window shows "
                     "(C:\\G\\GameData), and the undo journal holds no change to it.",
                     "Undo Last Change"}));
  // Everything was put back, only the entry stayed: that is no "Nothing was undone".
  UndoReport kept{"Remove",
                  "ATR",
                  {"C:\\G\\a.car"},
                  {},
                  {},
                  {},
                  Failure{FailureKind::ioError, "delete", "/s/1.qvj", "Input/output error", "removeFile"}};
  // An empty list leaves out its heading, so only the files put back are listed here. The last
  // field adds the closing paragraph, with its failure's message in brackets.
  EXPECT_EQ(undoMessage(kept),
            (Message{"Undone: Remove ATR.\n\nPut back as they were:\nC:\\G\\a.car\n\nEverything was put back, but "
                     "the change could not be dropped from the undo journal (Could not delete '/s/1.qvj': Input/output "
                     "error). A second Undo would find nothing left to put back for it.",
                     "Undo Last Change"}));

  // Each list gets a path of its own, so a path under the wrong heading shows.
  UndoPlan undo;
  undo.command = "Remove", undo.label = "ATR";
  undo.changedBack = {"C:\\G\\a.car"};
  undo.putBack = {"C:\\G\\GameData\\ATR.GDB"};
  undo.deleted = {"C:\\G\\GameData\\new.tga"};
  undo.changedSince = {"C:\\G\\b.car"};
  undo.damaged = {"/s/9.qvj"};
  EXPECT_EQ(undoQuestion(undo),
            (Message{"Undo the last change to this installation: Remove ATR.\n\nThese files are changed back to what "
                     "they were:\nC:\\G\\a.car\n\nThese files are put back, as the change deleted "
                     "them:\nC:\\G\\GameData\\ATR.GDB\n\nThese files are deleted, as the change created "
                     "them:\nC:\\G\\GameData\\new.tga\n\nThese files were changed by someone else since, so they are "
                     "left as they are:\nC:\\G\\b.car\n\nThese newer journal entries are damaged, so they are skipped; "
                     "they are kept:\n/s/9.qvj\n\nUndo this change?",
                     "Undo Last Change"}));

  // The two values after a path are the file's bytes before and after the removal. No bytes after
  // means that the file is deleted, which puts a.car under the car files that lose the code and
  // ATR.GDB under the deleted ones.
  RemovalPlan plan{"C:\\G\\GameData",
                   "ATR",
                   {{"C:\\G\\a.car", "x", "y"}, {"C:\\G\\GameData\\ATR.GDB", "s", std::nullopt}},
                   {"C:\\G\\u.car"},
                   {}};
  EXPECT_EQ(removalQuestion(plan),
            (Message{"The code ATR is taken off these car files:\n  C:\\G\\a.car\nThese files are deleted:\n  "
                     "C:\\G\\GameData\\ATR.GDB\nThese car files carry the code but are UTF-16 text; they are left as "
                     "they are:\n  C:\\G\\u.car\n\nRemove the season ATR? Undo last change brings it back.",
                     "Remove Season"}));
  // The function returns an optional, so this comparison also fails when no question comes back.
  EXPECT_EQ(droppedCarsQuestion({"C:\\G\\d.car"}, "ATR"),
            (Message{"These car files are not ticked but still carry the code ATR, so they stay in the "
                     "season:\nC:\\G\\d.car\n\nTake the code off them?",
                     "Cars Dropped From The Season"}));
}

}  // namespace
}  // namespace quorvane
