#pragma once
/* The least work start-up must do on disk, done as fast as plain C does it: the class,
   model and team directories listed, each car file read once up to its first class line,
   the team directories shared out over `threads` threads; the locations and their
   layouts listed. Native paths. Returns the number of car files read.
   With `ownTables`, each helper thread first takes a descriptor table of its own, as the
   program's readers do: the threads then do not queue on the one lock of a shared table
   to open and close their files. */
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

size_t parallelScanFloor(const char* teamsDir, const char* locationsDir, unsigned threads, int ownTables);

/* Makes the calling thread's descriptor table its own, keeping only standard input,
   output and error; 0 when done. */
int takeOwnDescriptorTable(void);

/* The CPUs this process may run on (its affinity mask), at least 1. */
unsigned usableCpus(void);

#ifdef __cplusplus
}
#endif
