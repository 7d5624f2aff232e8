/* The parallel one-read scan (scan_floor.h): no trace, tree, log or checks, and nothing
   but the C library and threads. */
#define _GNU_SOURCE
#include "scan_floor.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char* const kClasses[] = {"GT", "NGT", "24H"};

struct Paths {
  char** items;
  size_t count, capacity;
};

/* Appends dir/name as a heap string that the list owns until release(). Capacity starts at 256 and
   doubles, so the 257th path grows the array to 512 slots. */
static void add(struct Paths* p, const char* dir, const char* name) {
  if (p->count == p->capacity) {
    p->capacity = p->capacity ? 2 * p->capacity : 256;
    p->items = realloc(p->items, p->capacity * sizeof *p->items);
  }
  const size_t length = strlen(dir) + strlen(name) + 2;
  char* path = malloc(length);
  strcpy(path, dir);
  strcat(path, "/");
  strcat(path, name);
  p->items[p->count++] = path;
}

static void release(struct Paths* p) {
  for (size_t i = 0; i < p->count; ++i) free(p->items[i]);
  free(p->items);
}

/* Only a link, or an entry whose file system gives no type, costs a stat. The stat follows links,
   so a link to a directory counts and a dangling one does not. */
static int isDirectoryEntry(DIR* d, const struct dirent* e) {
  if (e->d_type == DT_DIR) return 1;
  if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) return 0;
  struct stat st;
  return fstatat(dirfd(d), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

static int isDot(const char* name) { return !strcmp(name, ".") || !strcmp(name, ".."); }

/* Appends to what out already holds, so several parents can share one list. A directory that
   cannot be opened adds nothing. */
static void subdirectories(const char* dir, struct Paths* out) {
  DIR* d = opendir(dir);
  if (!d) return;
  for (const struct dirent* e; (e = readdir(d));)
    if (!isDot(e->d_name) && isDirectoryEntry(d, e)) add(out, dir, e->d_name);
  closedir(d);
}

static int isCarName(const char* name) {
  const size_t n = strlen(name);
  return n >= 4 && name[n - 4] == '.' && (name[n - 3] | 0x20) == 'c' && (name[n - 2] | 0x20) == 'a' &&
         (name[n - 1] | 0x20) == 'r';
}

/* Reads until a line starts with "classes" in any letter case, or the file ends. */
static void readToClassLine(int fd) {
  static const char kWord[] = "classes";
  char buffer[8192];
  /* Both outlive a buffer refill, so a word split across two reads still matches. */
  size_t at = 0;
  int matching = 1;
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    for (ssize_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      if (c == '\r' || c == '\n') {
        at = 0;
        matching = 1;
      } else if (matching) {
        /* Setting bit 0x20 folds capitals, so "Classes" matches. After a mismatch the rest of the
           line is skipped, so an indented word is not found. */
        if ((c | 0x20) != kWord[at])
          matching = 0;
        else if (++at == 7)
          return;
      }
    }
  }
}

struct Work {
  const struct Paths* dirs;
  atomic_size_t next, read;
};

static void* scanTeams(void* arg) {
  struct Work* w = arg;
  /* Each index goes to one thread. A thread stops on drawing an index past the end, so next
     finishes above count. */
  for (size_t i; (i = atomic_fetch_add(&w->next, 1)) < w->dirs->count;) {
    DIR* d = opendir(w->dirs->items[i]);
    if (!d) continue;
    size_t read = 0;
    for (const struct dirent* e; (e = readdir(d));) {
      if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) continue;
      if (!isCarName(e->d_name)) continue;
      /* Opening relative to the directory spares resolving its path again. O_NONBLOCK keeps a FIFO
         with a matching name from blocking the open. */
      const int fd = openat(dirfd(d), e->d_name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      if (fd < 0) continue;
      readToClassLine(fd);
      close(fd);
      ++read;
    }
    closedir(d);
    atomic_fetch_add(&w->read, read);
  }
  return NULL;
}

static void* listLayouts(void* arg) {
  struct Work* w = arg;
  for (size_t i; (i = atomic_fetch_add(&w->next, 1)) < w->dirs->count;) {
    struct Paths layouts = {0};
    subdirectories(w->dirs->items[i], &layouts);
    release(&layouts);
  }
  return NULL;
}

struct Helper {
  struct Work* work;
  void* (*job)(void*);
};

static void* withOwnTable(void* arg) {
  const struct Helper* h = arg;
  /* Must come before the job opens anything, since it closes descriptors from 3 up in this
     thread's table. */
  takeOwnDescriptorTable();
  return h->job(h->work);
}

/* The caller works too: 4 threads means 3 helpers, and 0 or 1 means none. If a helper cannot be
   created, the caller and those already running finish the list. */
static void shareOut(struct Work* w, void* (*job)(void*), unsigned threads, int ownTables) {
  pthread_t* helpers = calloc(threads, sizeof *helpers);
  struct Helper helper = {w, job};
  unsigned started = 0;
  for (; started + 1 < threads; ++started)
    if ((ownTables ? pthread_create(&helpers[started], NULL, withOwnTable, &helper)
                   : pthread_create(&helpers[started], NULL, job, w)) != 0)
      break;
  job(w);
  /* The helpers hold pointers to helper and w, so both must stay alive until the joins are done. */
  for (unsigned t = 0; t < started; ++t) pthread_join(helpers[t], NULL);
  free(helpers);
}

/* CLOSE_RANGE_UNSHARE gives the caller a private table before closing, so the other threads'
   descriptors stay open. */
int takeOwnDescriptorTable(void) { return close_range(3, ~0U, CLOSE_RANGE_UNSHARE); }

size_t parallelScanFloor(const char* teamsDir, const char* locationsDir, unsigned threads, int ownTables) {
  struct Paths teams = {0};
  for (size_t c = 0; c < sizeof kClasses / sizeof *kClasses; ++c) {
    struct Paths classDir = {0}, models = {0};
    add(&classDir, teamsDir, kClasses[c]);
    subdirectories(classDir.items[0], &models);
    for (size_t m = 0; m < models.count; ++m) subdirectories(models.items[m], &teams);
    release(&models);
    release(&classDir);
  }
  struct Work cars = {&teams, 0, 0};
  shareOut(&cars, scanTeams, threads, ownTables);
  /* The workers read these paths in place, so they can be freed only after shareOut() has joined
     them. */
  release(&teams);

  struct Paths locations = {0};
  subdirectories(locationsDir, &locations);
  struct Work layouts = {&locations, 0, 0};
  shareOut(&layouts, listLayouts, threads, ownTables);
  release(&locations);
  return atomic_load(&cars.read);
}

unsigned usableCpus(void) {
  cpu_set_t set;
  /* The mask is inherited, so a process started under a two-CPU limit gets 2 here. */
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int n = CPU_COUNT(&set);
  return n > 0 ? (unsigned)n : 1;
}
