#include "tests/support/crash_point.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

int killAtRename = -1;  // armed only in the child
int renamesDone = 0;

}  // namespace

// Stands in for the C library's rename in the whole test program (std::rename and
// std::filesystem::rename both end here).
extern "C" int rename(const char* from, const char* to) {
  if (killAtRename >= 0 && renamesDone++ == killAtRename) ::raise(SIGKILL);
  using RenameFunction = int (*)(const char*, const char*);
  static auto real = reinterpret_cast<RenameFunction>(::dlsym(RTLD_NEXT, "rename"));
  return real(from, to);
}

namespace tavrel::testing {

CrashOutcome runKilledAtRename(int renameNumber, const std::function<void()>& work) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    killAtRename = renameNumber;
    renamesDone = 0;
    try {
      work();
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return CrashOutcome::Failed;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return CrashOutcome::Killed;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return CrashOutcome::Finished;
  return CrashOutcome::Failed;
}

}  // namespace tavrel::testing
