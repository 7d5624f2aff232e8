// Says where Quorvane finds the simulator, as the window does at start-up, without opening
// it: the installation and the registry that records it, or every place looked at.
// Exit status 0 when an installation is recorded, 1 when none is.
#include <iostream>

#include "catalogue/installation_report.h"
#include "platform/registry.h"

int main() {
  const auto search = quorvane::platform::searchInstallation();
  std::cout << quorvane::installationReport(search);
  return search.installDir ? 0 : 1;
}
