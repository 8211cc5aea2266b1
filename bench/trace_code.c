/* Runs a program to its end one instruction at a time (ptrace single-step, Linux x86-64) and
 * prints, in the order first reached, every distinct instruction address inside the program's own
 * image (below 4 GiB: a static, non-PIE image), one hexadecimal address a line:
 * "trace-code PROGRAM [ARGS...]". Processes that the program starts are followed until they
 * execute another program, since until then they run the program's code in its memory.
 * Standard output and standard error of the program go to /dev/null. bench/order_symbols.sh
 * maps the addresses to functions. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#define kSlots (1u << 20) /* distinct addresses kept; a request reaches some 10,000 */

static uint64_t seen[kSlots];

/* True when `address` was not seen before; remembers it. Slot value 0 is empty. */
static int firstVisit(uint64_t address) {
  uint64_t slot = (address * 0x9E3779B97F4A7C15ull) >> 44;
  while (seen[slot] != 0) {
    if (seen[slot] == address) return 0;
    slot = (slot + 1) & (kSlots - 1);
  }
  seen[slot] = address;
  return 1;
}

int main(int argc, char** argv) {
  pid_t program;
  int status;
  long options =
      PTRACE_O_TRACECLONE | PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL;
  if (argc < 2) {
    fprintf(stderr, "usage: trace-code PROGRAM [ARGS...]\n");
    return 2;
  }
  program = fork();
  if (program == 0) {
    int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0 || dup2(null, STDERR_FILENO) < 0) _exit(127);
    if (ptrace(PTRACE_TRACEME, 0, NULL, NULL) != 0) _exit(127);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  if (program < 0 || waitpid(program, &status, 0) != program || !WIFSTOPPED(status)) return 2;
  if (ptrace(PTRACE_SETOPTIONS, program, NULL, (void*)options) != 0) return 2;
  if (ptrace(PTRACE_SINGLESTEP, program, NULL, NULL) != 0) return 2;
  for (;;) {
    int signal = 0;
    struct user_regs_struct registers;
    pid_t task = waitpid(-1, &status, __WALL);
    if (task < 0) break;
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      if (task == program) break;
      continue;
    }
    if (!WIFSTOPPED(status)) continue;
    if (task != program && status >> 16 == PTRACE_EVENT_EXEC) {
      ptrace(PTRACE_DETACH, task, NULL, NULL); /* another program from here on */
      continue;
    }
    if (status >> 16 == 0 && WSTOPSIG(status) != SIGTRAP && WSTOPSIG(status) != SIGSTOP)
      signal = WSTOPSIG(status); /* the program's own signal: deliver it */
    if (ptrace(PTRACE_GETREGS, task, NULL, &registers) == 0 && registers.rip != 0 &&
        registers.rip < (1ull << 32) && firstVisit(registers.rip))
      printf("%llx\n", (unsigned long long)registers.rip);
    ptrace(PTRACE_SINGLESTEP, task, NULL, (void*)(long)signal);
  }
  return 0;
}
