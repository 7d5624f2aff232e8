// A generate whose standard output is gone: a pipe whose reader has exited, or a closed
// descriptor. The trace is lost, the run is not: every file is written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "generation/generate_command.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

void deadPipe() {
  int ends[2];
  if (pipe(ends) != 0) _exit(90);
  close(ends[0]);  // the reader has gone
  dup2(ends[1], STDOUT_FILENO);
  close(ends[1]);
}

void closedOutput() { close(STDOUT_FILENO); }

TEST(BrokenStandardOutput, AWholeGenerateStillWritesEveryFile) {
  const std::pair<const char*, void (*)()> outputs[] = {{"dead pipe", deadPipe}, {"closed", closedOutput}};
  for (const auto& [what, breakOutput] : outputs) {
    TempDir dir;
    GenerateInput in;
    in.installDir = dir.str();
    // Enough trace for several writes in the middle of the run, not only at its end.
    std::string car = "Classes=\"GT\"\r\n";
    for (int i = 0; i < 100; ++i) car += "Line" + std::to_string(i) + "=some value\r\n";
    for (int i = 0; i < 80; ++i) {
      const std::string name = "c" + std::to_string(i) + ".car";
      writeBytes(dir.path() / "GameData" / "Teams" / "GT" / "M" / "T" / name, car);
      in.carFiles.push_back(dir.str() + "\\GameData\\Teams\\GT\\M\\T\\" + name);
    }
    writeBytes(dir.path() / "icon.tga", "icon");
    in.seasonCode = "ATR";
    in.tracks = {"Harbourline", "Northfield"};
    in.seasonName = "Autumn Trophy";
    in.iconPath = dir.str() + "\\icon.tga";

    std::cout.flush();
    const pid_t pid = fork();
    if (pid == 0) {
      breakOutput();
      TextDebugLog log;
      ConsoleTrace trace(std::cout);
      Diagnostics d{log, trace};
      const auto run = generateSeason(in, d);
      trace.flush();
      trace.line("after the run");
      trace.flush();
      _exit(run.ok() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << what << ": ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << what;
    const std::string tagged = "classes=\"ATR, GT\"\r\n" + car.substr(car.find('\n') + 1);
    for (int i = 0; i < 80; ++i)
      ASSERT_EQ(readBytes(dir.path() / "GameData" / "Teams" / "GT" / "M" / "T" / ("c" + std::to_string(i) + ".car")),
                tagged)
          << what << ": car " << i;
    EXPECT_TRUE(fs::exists(dir.path() / "GameData" / "ATR.GDB")) << what;
    EXPECT_EQ(readBytes(dir.path() / "GameData" / "ATRIcon.tga"), "icon") << what;
  }
}

}  // namespace
}  // namespace quorvane
