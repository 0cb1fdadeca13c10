/* Holds the runner's one-second nap in the instant after its fork, while it
 * is still a copy of the runner's shell (with the runner's signal handlers
 * and traps) and has not yet become `sleep`, so that the runner's tests can
 * end a made-up program exactly then, every time, rather than once in a
 * hundred runs on a loaded machine.
 *   hold_fork RUNNER_PID READY_FILE HOLD_SECONDS
 * Traces the runner until it forks a child and then waits for a child
 * (wait4): that child is the nap; a child forked for a command substitution
 * leaves the runner reading a pipe instead, and is let go. The nap is held
 * stopped; READY_FILE is created so the made-up program can end now. If
 * the runner signals the held nap within HOLD_SECONDS, the runner is held
 * in turn, the nap let go, and the runner let go only once the nap has
 * done whatever the signal made it do: what the signal does to the
 * runner's state is then in place before the runner looks at it. Prints
 * what happened on standard output; exits 0 once the nap was held and let
 * go, 1 if none could be caught. Linux only (ptrace). */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void nap_ms(int ms) {
  struct timespec t = {ms / 1000, (long)(ms % 1000) * 1000000L};
  nanosleep(&t, NULL);
}

/* The system call process `pid` is blocked in, or -1. */
static long blocked_in(pid_t pid) {
  char path[64], text[64] = "";
  snprintf(path, sizeof path, "/proc/%d/syscall", (int)pid);
  FILE *f = fopen(path, "r");
  if (!f) return -1;
  long n = -1;
  if (fgets(text, sizeof text, f) && sscanf(text, "%ld", &n) != 1) n = -1;
  fclose(f);
  return n;
}

/* The signals pending for process `pid` (its thread's and its own), or 0
 * once it has gone. Sets *gone when it no longer runs (ended or a zombie). */
static unsigned long long pending(pid_t pid, int *gone) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE *f = fopen(path, "r");
  *gone = 1;
  if (!f) return 0;
  unsigned long long mask = 0, part;
  while (fgets(line, sizeof line, f)) {
    if (strncmp(line, "State:", 6) == 0) *gone = strchr(line, 'Z') != NULL || strchr(line, 'X') != NULL;
    if ((strncmp(line, "SigPnd:", 7) == 0 || strncmp(line, "ShdPnd:", 7) == 0) &&
        sscanf(line + 7, "%llx", &part) == 1)
      mask |= part;
  }
  fclose(f);
  return mask;
}

/* Stops traced process `pid` where it is; returns 0 once it is stopped. */
static int seize_and_stop(pid_t pid, long options) {
  int status;
  if (ptrace(PTRACE_SEIZE, pid, 0, (void *)options) != 0) return -1;
  if (ptrace(PTRACE_INTERRUPT, pid, 0, 0) != 0) return -1;
  while (waitpid(pid, &status, __WALL) == pid) {
    if (WIFEXITED(status) || WIFSIGNALED(status)) return -1;
    if (WIFSTOPPED(status) && (status >> 16) == PTRACE_EVENT_STOP) return 0;
    /* A signal on its way in: hand it over and wait for the stop. */
    if (WIFSTOPPED(status)) ptrace(PTRACE_CONT, pid, 0, (void *)(long)WSTOPSIG(status));
  }
  return -1;
}

/* Lets the runner run until its next fork; returns the child, held stopped,
 * with the runner let go, or -1. */
static pid_t next_fork(pid_t runner, double deadline) {
  if (seize_and_stop(runner, PTRACE_O_TRACEFORK) != 0) return -1;
  ptrace(PTRACE_CONT, runner, 0, 0);
  pid_t child = -1;
  int status;
  while (now() < deadline && waitpid(runner, &status, __WALL) == runner) {
    if (WIFEXITED(status) || WIFSIGNALED(status)) return -1;
    if (!WIFSTOPPED(status)) continue;
    if ((status >> 8) == (SIGTRAP | (PTRACE_EVENT_FORK << 8))) {
      unsigned long msg = 0;
      ptrace(PTRACE_GETEVENTMSG, runner, 0, &msg);
      child = (pid_t)msg;
      break;
    }
    int sig = (status >> 16) == 0 ? WSTOPSIG(status) : 0;
    ptrace(PTRACE_CONT, runner, 0, (void *)(long)sig);
  }
  ptrace(PTRACE_DETACH, runner, 0, 0);
  if (child > 0) {
    /* The child starts traced and stopped; take that first stop. */
    while (waitpid(child, &status, __WALL) == child && !WIFSTOPPED(status)) {
    }
  }
  return child;
}

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: hold_fork RUNNER_PID READY_FILE HOLD_SECONDS\n");
    return 2;
  }
  pid_t runner = (pid_t)atoi(argv[1]);
  double hold = atof(argv[3]);
  double deadline = now() + 30;
  pid_t nap = -1;
  while (nap < 0 && now() < deadline) {
    pid_t child = next_fork(runner, deadline);
    if (child < 0) break;
    /* Which wait the runner goes into tells what it forked. */
    long call = -1;
    for (double until = now() + 5; now() < until; nap_ms(5)) {
      call = blocked_in(runner);
      if (call == 61 /* wait4 */ || call == 0 /* read */) break;
    }
    if (call == 61) {
      nap = child;
    } else {
      ptrace(PTRACE_DETACH, child, 0, 0);
    }
  }
  if (nap < 0) {
    printf("hold_fork: no nap of process %d was caught\n", (int)runner);
    return 1;
  }
  int fd = open(argv[2], O_WRONLY | O_CREAT, 0644);
  if (fd >= 0) close(fd);
  printf("hold_fork: holding the nap %d, still a copy of the runner's shell\n", (int)nap);
  fflush(stdout);

  int gone = 0;
  unsigned long long sent = 0;
  for (double until = now() + hold; now() < until && !gone && sent == 0; nap_ms(2))
    sent = pending(nap, &gone);
  if (gone) {
    printf("hold_fork: the nap was ended by a signal no handler sees\n");
    return 0;
  }
  if (sent == 0) {
    ptrace(PTRACE_DETACH, nap, 0, 0);
    printf("hold_fork: the nap was not signalled while held; let go\n");
    return 0;
  }
  /* The runner signalled the copy of its shell: hold the runner, let the
   * copy act on the signal, and let the runner go once the copy is done. */
  int runner_held = seize_and_stop(runner, 0) == 0;
  ptrace(PTRACE_DETACH, nap, 0, 0);
  for (double until = now() + 10; now() < until; nap_ms(5)) {
    pending(nap, &gone);
    if (gone) break;
  }
  if (runner_held) ptrace(PTRACE_DETACH, runner, 0, 0);
  printf("hold_fork: the nap was sent signals %#llx while still a copy of the runner's shell; %s\n", sent,
         gone ? "it has ended" : "it still runs");
  return 0;
}
