/*
 * Tests the lock on a program folder's "Data" folder: read locks are shared, a write lock refuses
 * every other lock, and each refusal carries the same message naming the folder. One test forks a
 * child that takes the write lock and is then killed with SIGKILL, to show that a lock ends with
 * the process that held it. The last test starts whole Application objects on one program folder,
 * to show that the lock is taken at start and a second program is refused before it opens
 * anything.
 */
#include "core/shell/data_set_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/shell/application.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_folder.h"

namespace tavrel::shell {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

class DataSetLockTest : public ::testing::Test {
 protected:
  fs::path live() const { return folder.path() / "Data"; }
  TempFolder folder;
};

TEST_F(DataSetLockTest, ReadersShareTheDataSetAndAWriterHasItAlone) {
  struct Case {
    Access holder;
    Access second;
    bool granted;
  };
  // `first` and `second` live only in the loop body, so each case starts with no lock held; for
  // example Read then Write expects refusal.
  for (const Case& c :
       {Case{Access::Read, Access::Read, true}, Case{Access::Read, Access::Write, false},
        Case{Access::Write, Access::Read, false}, Case{Access::Write, Access::Write, false}}) {
    auto first = DataSetLock::acquire(live(), c.holder);
    ASSERT_TRUE(first.ok()) << first.error();
    auto second = DataSetLock::acquire(live(), c.second);
    EXPECT_EQ(second.ok(), c.granted);
    if (!second.ok()) {
      EXPECT_EQ(second.error(), "Another Tavrel is using the data set in " + live().string() +
                                    ". Close it, or wait until its command has finished, and try again.");
    }
  }
  // Every lock above is gone with its holder.
  EXPECT_TRUE(DataSetLock::acquire(live(), Access::Write).ok());
}

TEST_F(DataSetLockTest, AKilledHolderLeavesTheDataSetFree) {
  // The child writes 'y' into the pipe when it holds the write lock and 'n' when it does not, so
  // the parent waits until the attempt is over.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  // In the child, pause() keeps the process, and with it the lock, alive until the parent kills
  // it.
  if (child == 0) {
    auto lock = DataSetLock::acquire(live(), Access::Write);
    char byte = lock.ok() ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  // While the child lives even a read lock is refused.
  EXPECT_FALSE(DataSetLock::acquire(live(), Access::Read).ok());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // Once waitpid has returned the child is gone, and a write lock is granted although the child
  // never released its own.
  EXPECT_TRUE(DataSetLock::acquire(live(), Access::Write).ok());
}

// The program holds the lock from its start to its end: a second one is refused at start, before
// it has touched anything.
TEST_F(DataSetLockTest, ASecondProgramOnTheDataSetIsRefusedAtStart) {
  tavrel::testing::ScriptedPrompter prompter;
  SilentProgress progress;
  SystemClock clock;
  auto program = [&] {
    return std::make_unique<Application>(store::ProgramFolders{folder.path()},
                                         Ports{prompter, progress, clock});
  };
  auto writer = program();
  // start() without an access argument takes a lock that refuses a second reader as well as a
  // second writer, as the loop shows.
  ASSERT_TRUE(writer->start().ok());
  for (Access access : {Access::Write, Access::Read}) {
    auto second = program();
    Status refused = second->start(access);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), dataSetInUseMessage(live()));
    EXPECT_FALSE(second->isOpen());
  }
  // Destroying the first Application gives up its lock, so the readers below can start.
  writer.reset();

  auto reader = program();
  ASSERT_TRUE(reader->start(Access::Read).ok());
  // After activation the reader still holds only a shared lock: another reader starts, while a
  // writer is refused.
  ASSERT_TRUE(reader->activate().ok());
  auto otherReader = program();
  EXPECT_TRUE(otherReader->start(Access::Read).ok());
  EXPECT_FALSE(program()->start(Access::Write).ok());
}

}  // namespace
}  // namespace tavrel::shell
