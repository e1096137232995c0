// Killing a piece of work at a chosen system call, for the tests of what survives a crash.
//
// The work runs in a child process (fork) that is killed with SIGKILL just before its n-th call of
// `rename` (counted from 0): no destructor, no flush, no cleanup runs, as when the power goes. The
// test program's own `rename` stands in for the C library's and counts the calls of the child;
// nothing changes for a test that does not arm it.
#pragma once

#include <functional>

namespace tavrel::testing {

enum class CrashOutcome {
  Killed,    // the child died at the chosen rename
  Finished,  // the work ended before it reached that rename
  Failed,    // the work threw or the child ended otherwise
};

CrashOutcome runKilledAtRename(int renameNumber, const std::function<void()>& work);

}  // namespace tavrel::testing
