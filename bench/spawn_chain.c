/* The floor of a road of three processes: a parent that starts /bin/true
   with posix_spawn and waits for it, twice, handing it its argument. */
#include <spawn.h>
#include <stddef.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv) {
  char* args[] = {"/bin/true", argc > 1 ? argv[1] : NULL, NULL};
  for (int i = 0; i < 2; ++i) {
    pid_t pid;
    int status;
    if (posix_spawn(&pid, args[0], NULL, NULL, args, environ) != 0) return 127;
    if (waitpid(pid, &status, 0) != pid || status != 0) return 1;
  }
  return 0;
}
