/* Starts a program RUNS times, one after the other, with standard output and standard error on
 * /dev/null and this process's environment, and prints the median peak resident set size in KiB
 * and the median number of minor page faults of one run: "rusage-probe RUNS PROGRAM [ARGS...]".
 *
 * On Linux the figures are the program's own: it is stopped as it exits (ptrace) and its VmHWM
 * and fault count are read then. wait4 would not do: the peak it reports also covers the memory
 * that the starting process had before exec (the probe's own), and the children that the program
 * waited for. Elsewhere wait4's figures are printed, with that caveat. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/ptrace.h>
#endif

static int compareLong(const void* a, const void* b) {
  long x = *(const long*)a, y = *(const long*)b;
  return (x > y) - (x < y);
}

static long median(long* values, int count) {
  qsort(values, (size_t)count, sizeof *values, compareLong);
  return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

static pid_t start(char** argv, int traced) {
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0 || dup2(null, STDERR_FILENO) < 0) _exit(127);
#ifdef __linux__
    if (traced && ptrace(PTRACE_TRACEME, 0, NULL, NULL) != 0) _exit(127);
#else
    (void)traced;
#endif
    execv(argv[0], argv);
    _exit(127);
  }
  return child;
}

#ifdef __linux__
/* The minor faults of `child` so far: field 10 of /proc/<pid>/stat. */
static long minorFaults(pid_t child) {
  char path[64], text[1024];
  FILE* file;
  const char* at;
  long faults = -1;
  int field;
  snprintf(path, sizeof path, "/proc/%d/stat", (int)child);
  if ((file = fopen(path, "r")) == NULL) return -1;
  if (fgets(text, sizeof text, file) != NULL && (at = strrchr(text, ')')) != NULL) {
    /* After the command name: state is field 3, minflt field 10. */
    for (field = 2, at += 1; *at != '\0' && field < 10; ++at)
      if (*at == ' ') ++field;
    faults = strtol(at, NULL, 10);
  }
  fclose(file);
  return faults;
}

/* The peak resident set of `child` in KiB: VmHWM in /proc/<pid>/status. */
static long peakResidentSet(pid_t child) {
  char path[64], line[256];
  FILE* file;
  long peak = -1;
  snprintf(path, sizeof path, "/proc/%d/status", (int)child);
  if ((file = fopen(path, "r")) == NULL) return -1;
  while (fgets(line, sizeof line, file) != NULL)
    if (strncmp(line, "VmHWM:", 6) == 0) peak = strtol(line + 6, NULL, 10);
  fclose(file);
  return peak;
}

/* Runs argv once under ptrace; false when it could not be measured. */
static int measure(char** argv, long* peak, long* faults) {
  int status;
  long before;
  pid_t child = start(argv, 1);
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return 0;
  /* Stopped right after exec: what the child faulted in before belongs to the probe. */
  before = minorFaults(child);
  if (ptrace(PTRACE_SETOPTIONS, child, NULL, (void*)(long)PTRACE_O_TRACEEXIT) != 0) return 0;
  if (ptrace(PTRACE_CONT, child, NULL, NULL) != 0) return 0;
  for (;;) {
    if (waitpid(child, &status, 0) != child) return 0;
    if (!WIFSTOPPED(status)) return 0; /* ended without the exit stop */
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) break;
    /* A signal for the program itself: pass it on. */
    if (ptrace(PTRACE_CONT, child, NULL, (void*)(long)WSTOPSIG(status)) != 0) return 0;
  }
  *peak = peakResidentSet(child);
  *faults = minorFaults(child) - before;
  ptrace(PTRACE_CONT, child, NULL, NULL);
  while (waitpid(child, &status, 0) == child && !WIFEXITED(status) && !WIFSIGNALED(status)) {
  }
  return *peak >= 0 && before >= 0;
}
#else
static int measure(char** argv, long* peak, long* faults) {
  int status;
  struct rusage usage;
  pid_t child = start(argv, 0);
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return 0;
  *peak = usage.ru_maxrss / 1024; /* bytes on macOS */
  *faults = usage.ru_minflt;
  return 1;
}
#endif

int main(int argc, char** argv) {
  int runs, i;
  long *peaks, *faults;
  if (argc < 3 || (runs = atoi(argv[1])) < 1) {
    fprintf(stderr, "usage: rusage-probe RUNS PROGRAM [ARGS...]\n");
    return 2;
  }
  peaks = malloc(sizeof *peaks * (size_t)runs);
  faults = malloc(sizeof *faults * (size_t)runs);
  if (peaks == NULL || faults == NULL) return 2;
  for (i = 0; i < runs; ++i) {
    if (!measure(argv + 2, &peaks[i], &faults[i])) {
      fprintf(stderr, "rusage-probe: could not measure %s\n", argv[2]);
      return 2;
    }
  }
  printf("%ld %ld\n", median(peaks, runs), median(faults, runs));
  return 0;
}
