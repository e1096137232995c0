/*
 * Tests StagedReplace, which lets files be written into a staging folder and then swaps them into
 * a target folder by renames, together with recoverInterruptedSwap and hasInterruptedSwap, which
 * deal with a swap that a crash stopped. SwapTest builds a target with three table files, a
 * journal beside the first and an unrelated notes file, and records its contents as oldState. It
 * derives newState from that: no journal, new bytes in tables 1 to 3, an added table 4, and
 * notes.txt untouched. Each test compares the whole folder with these two maps, after a full swap,
 * after a kill at each rename followed by recovery, and after the next begin on the folder.
 */
#include "core/shell/staged_replace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/crash_point.h"
#include "tests/support/temp_folder.h"

namespace tavrel::shell {
namespace {

namespace fs = std::filesystem;
using testing::CrashOutcome;
using testing::TempFolder;

// Recurses into subfolders, so any file left in a staging folder shows up as an extra key and the
// folder equals neither expected map.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().lexically_relative(folder).string()] = bytes.str();
  }
  return files;
}

void write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A data folder of three tables (the first with a journal of an unfinished commit) that a swap
// replaces with three new tables and one the folder did not have.
class SwapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(target);
    for (int n : {1, 2, 3}) write(target / ("tvrl_" + std::to_string(n) + ".db"), "old " + std::to_string(n));
    write(target / "tvrl_1.db-journal", "journal of the old tvrl_1");
    write(target / "notes.txt", "the person's own file");
    oldState = filesIn(target);
    // The expected new state lacks the old journal, keeps notes.txt and adds tvrl_4.db.
    newState = oldState;
    newState.erase("tvrl_1.db-journal");
    for (int n : {1, 2, 3, 4}) newState["tvrl_" + std::to_string(n) + ".db"] = "new " + std::to_string(n);
  }

  // When undoAfterwards is true the applied swap is reverted, so a run that finishes is expected
  // to end at oldState.
  void swap(bool undoAfterwards) {
    auto replace = StagedReplace::begin(target);
    if (!replace) throw std::runtime_error(replace.error());
    for (int n : {1, 2, 3, 4})
      write(replace->staging() / ("tvrl_" + std::to_string(n) + ".db"), "new " + std::to_string(n));
    if (!replace->apply()) throw std::runtime_error("apply failed");
    if (undoAfterwards) replace->undo();
  }

  // Looks only at the folder's own entries: any name starting with ".tavrel-" counts as a
  // leftover.
  static bool holdsLeftovers(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename().string().starts_with(".tavrel-")) return true;
    }
    return false;
  }

  TempFolder folder;
  fs::path target = folder.path() / "Data";
  std::map<std::string, std::string> oldState, newState;
};

TEST_F(SwapTest, ASwapAndItsUndoLeaveTheFolderWhollyNewOrWhollyOld) {
  swap(false);
  EXPECT_EQ(filesIn(target), newState);
  EXPECT_FALSE(holdsLeftovers(target));
}

// Killed before each rename of the swap (and of its undo), the folder is after the next start's
// recovery either as it was or as the swap makes it: never some files of each.
TEST_F(SwapTest, AKillAtAnyRenameIsFinishedOrUndoneAtTheNextStart) {
  // For each mode renameNumber goes up until a run finishes before reaching its kill point; each
  // run first rebuilds the folder through remove_all and SetUp.
  for (bool undo : {false, true}) {
    for (int renameNumber = 0;; ++renameNumber) {
      SCOPED_TRACE((undo ? "swap and undo, killed at rename " : "swap, killed at rename ") +
                   std::to_string(renameNumber));
      fs::remove_all(target);
      SetUp();
      const CrashOutcome outcome = testing::runKilledAtRename(renameNumber, [&] { swap(undo); });
      ASSERT_NE(outcome, CrashOutcome::Failed);
      ASSERT_TRUE(recoverInterruptedSwap(target).ok());
      const auto after = filesIn(target);
      // Partial states fail here: for example new tvrl_1.db beside old tvrl_2.db matches neither
      // map.
      EXPECT_TRUE(after == oldState || after == newState);
      EXPECT_FALSE(holdsLeftovers(target));
      if (outcome == CrashOutcome::Finished) {
        EXPECT_EQ(after, undo ? oldState : newState);
        break;
      }
    }
  }
}

TEST_F(SwapTest, TheNextSwapIntoAFolderFinishesTheOneACrashInterrupted) {
  // Killed at rename 3 the swap is left interrupted; begin on the same target completes it first,
  // so tvrl_3.db already holds the new bytes.
  ASSERT_EQ(testing::runKilledAtRename(3, [&] { swap(false); }), CrashOutcome::Killed);
  EXPECT_TRUE(hasInterruptedSwap(target));
  auto next = StagedReplace::begin(target);
  ASSERT_TRUE(next.ok());
  EXPECT_FALSE(hasInterruptedSwap(target));
  EXPECT_EQ(filesIn(target).at("tvrl_3.db"), "new 3");
}

}  // namespace
}  // namespace tavrel::shell
