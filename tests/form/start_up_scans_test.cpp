// The start-up's scans begun ahead of the window give the start-up that scans by itself.
#include "form/start_up_scans.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "form/fake_window.h"
#include "form/main_form.h"
#include "platform/registry.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include "installgen/installgen.h"

namespace quorvane::testing {
namespace {

// Pairs a form with a window of its own, so that two start-ups can be compared without mixing
// their output. The window comes first because logic is built on it.
struct Form {
  explicit Form(std::ostream& console) : logic(window, {&window, &window, &window}, console) {}
  FakeWindow window;
  form::MainForm logic;
};

// Labels in node order, so comparing two lists also compares how the trees are laid out.
std::vector<std::string> labels(const form::CarTree& tree) {
  std::vector<std::string> out;
  for (form::NodeId n = 0; n < tree.size(); ++n) out.push_back(tree.label(n));
  return out;
}

TEST(StartUpScans, GiveTheStartUpThatScansByItself) {
  TempDir tmp;
  installgen::Options options;  // with the generator's awkward files: no class line, Latin-1, BOMs
  options.models = 3;
  options.teams = 2;
  options.cars = 4;
  options.locations = 5;
  options.layouts = 2;
  const installgen::Summary summary = installgen::generate(tmp.path() / "prefix", options);
  // Both start-ups find the installation through this variable, so it has to be set before either
  // begins.
  ScopedEnv wine{"WINEPREFIX", summary.prefix.string()};

  std::ostringstream scanningConsole, aheadConsole;
  Form scanning{scanningConsole};
  scanning.logic.startUp();
  Form ahead{aheadConsole};
  {
    platform::LookupScope lookup;
    const std::unique_ptr<form::StartUpScans> scans = form::StartUpScans::begin();
    ASSERT_NE(scans, nullptr);
    ahead.logic.startUp(scans.get());
    // The start-up has already taken the results, so a second request gets nothing, even with the
    // right folder.
    EXPECT_EQ(scans->take(summary.installDir), std::nullopt) << "handed over once";
  }
  // Two empty trees would also be equal. This makes sure the scan found something before the
  // results are compared.
  EXPECT_GT(scanning.logic.carTree().size(), 4u);
  EXPECT_EQ(aheadConsole.str(), scanningConsole.str());
  EXPECT_EQ(ahead.window.pane, scanning.window.pane);
  EXPECT_EQ(ahead.window.tracks, scanning.window.tracks);
  EXPECT_EQ(labels(ahead.logic.carTree()), labels(scanning.logic.carTree()));
}

TEST(StartUpScans, MadeForAnotherInstallationAreNotTaken) {
  TempDir tmp;
  installgen::Options options;
  options.models = 1;
  const installgen::Summary summary = installgen::generate(tmp.path() / "prefix", options);
  ScopedEnv wine{"WINEPREFIX", summary.prefix.string()};
  const std::unique_ptr<form::StartUpScans> scans = form::StartUpScans::begin();
  // The scans did begin, so the empty result below comes from the folder not matching and not from
  // a missing installation.
  ASSERT_NE(scans, nullptr);
  EXPECT_EQ(scans->take("C:\\Elsewhere"), std::nullopt);
}

// The prefix is an empty folder, so begin() finds no installation and returns null. Callers have
// to check for that before they use the scans.
TEST(StartUpScans, WithoutAnInstallationNothingRuns) {
  TempDir emptyPrefix;
  ScopedEnv wine{"WINEPREFIX", emptyPrefix.str()};
  EXPECT_EQ(form::StartUpScans::begin(), nullptr);
}

}  // namespace
}  // namespace quorvane::testing
#endif
