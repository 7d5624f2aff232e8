#pragma once
// The user's part of one run, in a process of its own: the window's layer starts on the
// installation (car scan, track scan, debug log, console trace on standard output), car
// files are ticked and tracks added at random, and once the parent has said go,
// "Generate GDB" is pressed. The message boxes are answered at once ("No" to a question)
// and recorded. The
// window is the layer's test window, so the run is the window's own flow without a toolkit.
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::hostile {

struct WindowRunInput {
  std::uint64_t seed = 0;
  std::string seasonCode, seasonName, iconPath;
  int toParent = -1;    // "ticked" is written here when the window stands and the ticks are set
  int fromParent = -1;  // one byte here means "press Generate GDB"
  std::string tickFile, boxFile;  // where the ticks and the boxes are recorded
  std::string debugLogFile;       // the pane's text at the end, for reading a failure
};

// Returns the process's exit status.
int runWindow(const WindowRunInput& in);

// One ticked car node: the class's position and the three names, byte for byte.
struct Tick {
  int klass = 0;
  std::string model, team, car;
};
struct Box {
  std::string caption, text;
};

// Records are written as "<length>\n<bytes>\n" fields; these read them back.
std::vector<Tick> readTicks(const std::string& file);
std::vector<Box> readBoxes(const std::string& file);

}  // namespace quorvane::hostile
