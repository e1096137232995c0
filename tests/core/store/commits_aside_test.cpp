// Commits run aside: a long command hands its outermost commits to a runner (the window's Progress
// port), which runs them on a worker thread while the calling thread keeps turning.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/store/store.h"
#include "core/util/worker_thread.h"
#include "tests/support/temp_folder.h"

namespace tavrel::store {
namespace {

using testing::TempFolder;

std::unique_ptr<Store> openLive(const TempFolder& folder) {
  auto store = Store::open(ProgramFolders{folder.path()}, DataSet::Live);
  EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
  return std::move(store.value());
}

void addClass(Store& store, int code) {
  TClas row;
  row.CSCHOOL = 1;
  row.CLSCODE = code;
  row.CLSNAME = "C" + std::to_string(code);
  ASSERT_EQ(store.table<TClas>().insert(row), WriteStatus::Ok);
}

// Where each group commit that writes ran, and whether the caller turned meanwhile: the commit
// waits at its commit point until the calling thread has (or gives up after ten seconds).
class CommitPoints {
 public:
  CommitPoints() {
    Store::setCommitPointHook([this] {
      threads.push_back(std::this_thread::get_id());
      const long from = turns.load();
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (turns.load() == from && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (failNext) {
        failNext = false;
        throw StoreError("disk I/O error", 10);
      }
    });
  }
  ~CommitPoints() { Store::setCommitPointHook(nullptr); }

  Store::CommitRunner onWorkerThread() {
    return [this](const std::function<void()>& commit) {
      util::runOnWorkerThread(commit, std::chrono::milliseconds(1), [this] { turns.fetch_add(1); });
    };
  }

  std::vector<std::thread::id> threads;
  std::atomic<long> turns{0};
  bool failNext = false;
};

TEST(CommitsAside, TheCommitRunsOnTheWorkerThreadWhileTheCallerTurnsAndItsRowsStay) {
  TempFolder folder;
  auto store = openLive(folder);
  CommitPoints points;
  {
    const CommitsAside aside(*store, points.onWorkerThread());
    Transaction tx(*store);
    addClass(*store, 1);
    tx.commit();
  }
  ASSERT_EQ(points.threads.size(), 1u);
  EXPECT_NE(points.threads[0], std::this_thread::get_id());
  EXPECT_GT(points.turns.load(), 0);
  EXPECT_FALSE(store->inTransaction());
  // Durable: a store opened afresh on the folder reads the row.
  store.reset();
  store = openLive(folder);
  EXPECT_TRUE(store->table<TClas>().find(TClas::CLASCODE, {1, 1}));
}

TEST(CommitsAside, ACheckpointGoesAsideAndTheCommandGoesOn) {
  TempFolder folder;
  auto store = openLive(folder);
  CommitPoints points;
  const CommitsAside aside(*store, points.onWorkerThread());
  Transaction tx(*store);
  addClass(*store, 1);
  tx.checkpoint();
  EXPECT_TRUE(store->inTransaction());
  addClass(*store, 2);
  tx.commit();
  ASSERT_EQ(points.threads.size(), 2u);
  for (std::thread::id id : points.threads) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_EQ(store->table<TClas>().count(TClas::primary), 2);
}

// A commit that fails on the worker thread fails the caller's command as it would in place: the
// error reaches the caller, the rows are given back, and the next command commits.
TEST(CommitsAside, AFailedCommitThrowsInTheCallerAndLeavesTheTablesAsTheyWere) {
  TempFolder folder;
  auto store = openLive(folder);
  CommitPoints points;
  const CommitsAside aside(*store, points.onWorkerThread());
  points.failNext = true;
  {
    Transaction tx(*store);
    addClass(*store, 1);
    EXPECT_THROW(tx.commit(), StoreError);
  }
  EXPECT_FALSE(store->inTransaction());
  EXPECT_FALSE(store->table<TClas>().find(TClas::CLASCODE, {1, 1}));
  Transaction tx(*store);
  addClass(*store, 2);
  tx.commit();
  EXPECT_TRUE(store->table<TClas>().find(TClas::CLASCODE, {1, 2}));
}

// Scopes nest: the innermost runner commits, and when it ends the one before it is back; with
// none, the commit runs in place. Savepoints of nested transactions never reach a runner.
TEST(CommitsAside, ScopesNestAndOnlyTheOutermostCommitReachesTheRunner) {
  TempFolder folder;
  auto store = openLive(folder);
  std::vector<std::string> used;
  auto runner = [&used](std::string name) {
    return [&used, name](const std::function<void()>& commit) {
      used.push_back(name);
      commit();
    };
  };
  auto command = [&store](int code) {
    Transaction outer(*store);
    {
      Transaction inner(*store);
      addClass(*store, code);
      inner.commit();
    }
    outer.commit();
  };
  {
    const CommitsAside outer(*store, runner("outer"));
    command(1);
    {
      const CommitsAside inner(*store, runner("inner"));
      command(2);
    }
    command(3);
  }
  command(4);
  EXPECT_EQ(used, (std::vector<std::string>{"outer", "inner", "outer"}));
  EXPECT_EQ(store->table<TClas>().count(TClas::primary), 4);
}

}  // namespace
}  // namespace tavrel::store
