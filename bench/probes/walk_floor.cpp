// The floor of start-up as a process of its own: the bare walk over an installation's
// Teams and Locations directories (floors.h), once, with nothing linked but the C++
// runtime. Usage: quorvane_walk_floor TEAMS_DIR LOCATIONS_DIR (native paths).
#include <cstdio>

#include "floors.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quorvane_walk_floor TEAMS_DIR LOCATIONS_DIR\n");
    return 2;
  }
  return quorvane::bench::scanFloor(argv[1], argv[2]) > 0 ? 0 : 1;
}
