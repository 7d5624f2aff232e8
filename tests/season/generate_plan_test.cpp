/*
 * Checks the preview of a generate run against the run itself. The fixture writes a small
 * installation into a temporary folder and fills one GenerateInput, which both tests hand to
 * previewGenerate. The first test pins the list of changes and the full report text, then reads
 * files back to see that they are untouched. The second runs generateSeason on the same input and
 * compares file contents from before and after, so preview and generation have to agree.
 */
#include "season/generate_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generation/season_file.h"
#include "platform/filesystem.h"
#include "support/outputs.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// A small installation: three ticked car files (one already tagged, one without a class
// line), one unticked car that carries the code, one ticked file that is missing, and a
// season file and icon from an earlier run.
class PreviewOfASmallInstallation : public ::testing::Test {
 protected:
  void SetUp() override {
    // Writes the file through the host's path but returns the name with backslashes, the form in
    // which the input and the expected report hold it.
    const auto car = [&](const std::string& name, const std::string& bytes) {
      writeBytes(install_.path() / "GameData" / "Teams" / "GT" / "M" / "T" / name, bytes);
      return install_.str() + "\\GameData\\Teams\\GT\\M\\T\\" + name;
    };
    in_.installDir = install_.str();
    // In turn: a class line that lacks the code, one that has it, no class line and a bare LF, and
    // a path for which no file is written.
    in_.carFiles = {car("a.car", "Classes=\"GT, Alpha\"\n"), car("b.car", "classes=\"ATR, GT\"\r\n"),
                    car("c.car", "Number=3\n"), install_.str() + "\\GameData\\Teams\\GT\\M\\T\\gone.car"};
    // Kept out of carFiles. Its lower case "atr" must still count as the code ATR.
    dropped_ = car("d.car", "classes=\"atr\"\r\n");
    in_.seasonCode = "ATR";
    in_.seasonName = "Autumn";
    in_.tracks = {"Harbourline", "Northfield"};
    writeBytes(install_.path() / "icon.tga", "new icon");
    in_.iconPath = install_.str() + "\\icon.tga";
    // The earlier season holds only Northfield, so Harbourline is the one added line in the
    // report.
    writeBytes(install_.path() / "GameData" / "ATR.GDB",
               seasonFileText("Autumn", "ATR", SeasonSettings{}, {"Northfield"}));
    writeBytes(install_.path() / "GameData" / "ATRIcon.tga", "old icon");
  }
  TempDir install_;
  GenerateInput in_;
  std::string dropped_;
};

TEST_F(PreviewOfASmallInstallation, ShowsEveryChangeAndWritesNothing) {
  // The car files that exist on disk, ticked or not; gone.car is therefore not among them.
  const std::vector<std::string> all = {in_.carFiles[0], in_.carFiles[1], in_.carFiles[2], dropped_};
  const Preview p = previewGenerate(in_, all);
  const std::string dir = install_.str();
  // Ticked cars come first, then the season file and the icon. c.car counts although it gets no
  // tag, since its line ends change; b.car already fits and gone.car cannot be read, so neither is
  // listed.
  EXPECT_EQ(p.changedFiles, (std::vector<std::string>{in_.carFiles[0], in_.carFiles[2], dir + "\\GameData\\ATR.GDB",
                                                      dir + "\\GameData\\ATRIcon.tga"}));
  EXPECT_EQ(p.carriersNotTicked, std::vector<std::string>{dropped_});
  const std::string text = previewText(p);
  const std::string teams = dir + "\\GameData\\Teams\\GT\\M\\T\\";
  EXPECT_EQ(text,
            "Generate would change 4 files. Nothing has been written yet.\n"
            "\n"
            "Season file, replaced: " +
                dir +
                "\\GameData\\ATR.GDB\n"
                "    ...\n"
                "    SceneOrder\n"
                "    {\n"
                "  +  Harbourline\n"
                "     Northfield\n"
                "    }\n"
                "    ...\n"
                "\n"
                "Icon, replaced: " +
                dir +
                "\\GameData\\ATRIcon.tga\n"
                "\n"
                "Car files that carry the code but are not ticked (they stay in the season):\n"
                "  " +
                dropped_ +
                "\n"
                "\n"
                "Car files (4 ticked):\n"
                "  " +
                teams +
                "a.car\n"
                "    - Classes=\"GT, Alpha\"\n"
                "    + classes=\"ATR, GT, Alpha\"\n"
                "  " +
                teams +
                "b.car\n"
                "    = classes=\"ATR, GT\"\n"
                "  " +
                teams +
                "c.car\n"
                "    no class line: not tagged\n"
                "    line ends made CR LF\n"
                "  " +
                teams +
                "gone.car\n"
                "    cannot be read: left as it is\n");

  EXPECT_EQ(readBytes(install_.path() / "GameData" / "ATRIcon.tga"), "old icon");
  EXPECT_EQ(readBytes(install_.path() / "GameData" / "Teams" / "GT" / "M" / "T" / "a.car"), "Classes=\"GT, Alpha\"\n");
}

TEST_F(PreviewOfASmallInstallation, ListsExactlyTheFilesGenerateChanges) {
  const Preview p = previewGenerate(in_, in_.carFiles);
  const auto bytes = [](const std::string& file) { return platform::readFile(file).value(); };
  std::vector<std::pair<std::string, std::string>> before;
  // The old contents must be read before generating. All the listed files exist already, as the
  // fixture wrote an earlier season file and icon.
  for (const std::string& f : p.changedFiles) before.emplace_back(f, bytes(f));
  const std::string unchanged = bytes(in_.carFiles[1]);
  testing::Outputs o;
  ASSERT_TRUE(generateSeason(in_, o.d).ok());
  for (const auto& [file, old] : before) EXPECT_NE(bytes(file), old) << file;
  EXPECT_EQ(bytes(in_.carFiles[1]), unchanged);
}

}  // namespace
}  // namespace quorvane
