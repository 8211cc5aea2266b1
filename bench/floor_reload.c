/* Floor program for the reload: the helper's two tool runs and nothing else. It takes the
 * service identifier as its last argument, builds $HOME/Library/LaunchAgents/<id>.plist and runs
 * FLOOR_TOOL "unload" and then "load" on it with posix_spawn, set up as the helper sets up its
 * children (standard output on /dev/null, default signal actions, nothing blocked, an
 * environment of PATH=/usr/bin alone), waiting for each. Status 0 when load ends with 0, else 1. */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

static int runTool(const char* verb, const char* path) {
  char* argv[] = {(char*)FLOOR_TOOL, (char*)verb, (char*)path, NULL};
  char* envp[] = {(char*)"PATH=/usr/bin", NULL};
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  sigset_t defaults, none;
  pid_t child;
  int status = 0, error;

  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_init(&attributes);
  sigfillset(&defaults);
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  error = posix_spawn(&child, FLOOR_TOOL, &actions, &attributes, argv, envp);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return 1;
  while (waitpid(child, &status, 0) == -1) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  static const char kFolder[] = "/Library/LaunchAgents/";
  static const char kSuffix[] = ".plist";
  const char* home = getenv("HOME");
  const char* identifier = argc > 1 ? argv[argc - 1] : "";
  size_t homeLength, identifierLength;
  char* path;
  if (home == NULL) return 1;
  homeLength = strlen(home);
  identifierLength = strlen(identifier);
  path = malloc(homeLength + sizeof kFolder + identifierLength + sizeof kSuffix);
  if (path == NULL) return 1;
  memcpy(path, home, homeLength);
  memcpy(path + homeLength, kFolder, sizeof kFolder - 1);
  memcpy(path + homeLength + sizeof kFolder - 1, identifier, identifierLength);
  memcpy(path + homeLength + sizeof kFolder - 1 + identifierLength, kSuffix, sizeof kSuffix);
  (void)runTool("unload", path);
  return runTool("load", path);
}
