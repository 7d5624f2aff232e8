/* The start-up floor as a process of its own (scan_floor.h), on as many threads as this
   process has CPUs. Usage: quorvane_scan_floor TEAMS_DIR LOCATIONS_DIR (native paths). */
#include <stdio.h>

#include "scan_floor.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: quorvane_scan_floor TEAMS_DIR LOCATIONS_DIR\n");
    return 2;
  }
  return parallelScanFloor(argv[1], argv[2], usableCpus()) > 0 ? 0 : 1;
}
