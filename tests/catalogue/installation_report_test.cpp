/*
 * Checks the exact text built from three parts: an optional installation path, the file that
 * recorded it and the places searched.
 */
#include <gtest/gtest.h>

#include "catalogue/installation_report.h"

namespace quorvane {
namespace {

TEST(InstallationReport, SaysWhereItWasFoundOrWhereItWasLooked) {
  EXPECT_EQ(installationReport({"C:\\Games\\GTR", "/home/u/.wine/system.reg", {"/home/u/.wine/system.reg"}}),
            "GTR installation \"C:\\Games\\GTR\" recorded in /home/u/.wine/system.reg\n");
  // An empty path still counts as found; only std::nullopt switches to the list of places.
  EXPECT_EQ(installationReport({"", "/p/system.reg", {"/p/system.reg"}}),
            "GTR installation \"\" recorded in /p/system.reg\n");
  EXPECT_EQ(installationReport({std::nullopt, "", {"/h/.wine/system.reg", "/h/Games"}}),
            "No GTR installation found; looked in:\n  /h/.wine/system.reg\n  /h/Games\n");
  // With no places either, one line gives the reason instead.
  EXPECT_EQ(installationReport({std::nullopt, "", {}}),
            "No GTR installation found: no place to look (neither WINEPREFIX nor HOME is an absolute path)\n");
}

}  // namespace
}  // namespace quorvane
