/* The start-up floor as a process of its own (scan_floor.h), on as many threads as this
   process has CPUs. Usage: quorvane_scan_floor [--own-tables] TEAMS_DIR LOCATIONS_DIR
   (native paths). */
#include <stdio.h>
#include <string.h>

#include "scan_floor.h"

int main(int argc, char** argv) {
  const int ownTables = argc == 4 && strcmp(argv[1], "--own-tables") == 0;
  if (argc != 3 + ownTables) {
    fprintf(stderr, "usage: quorvane_scan_floor [--own-tables] TEAMS_DIR LOCATIONS_DIR\n");
    return 2;
  }
  return parallelScanFloor(argv[1 + ownTables], argv[2 + ownTables], usableCpus(), ownTables) > 0 ? 0 : 1;
}
