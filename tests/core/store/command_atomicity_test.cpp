// A command that changes tables on more than one connection group is all-or-nothing: the program
// is killed (kill -9) at each of the command's commit points in turn, and after the data set is
// opened again it holds either everything the command did or nothing of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "core/engine/audit.h"
#include "core/exchange/import_school.h"
#include "core/store/session.h"
#include "core/store/store.h"
#include "tests/support/data_set_contents.h"
#include "tests/support/recording_progress.h"
#include "tests/support/school_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_folder.h"

namespace tavrel::store {
namespace {

using Command = std::function<void(Store&)>;

std::unique_ptr<Store> openStore(const std::filesystem::path& program) {
  auto opened = Store::open(ProgramFolders{program}, DataSet::Live);
  if (!opened.ok()) throw std::runtime_error(opened.error());
  return std::move(opened.value());
}

// Two data sets are equal when their contents are.
std::string contents(const std::filesystem::path& program) {
  return testing::dataSetContents(program / "Data");
}

// Rows left in the command logs of the three groups.
int logRows(const std::filesystem::path& program) {
  int rows = 0;
  for (int mainTable : {8, 26, 28}) {
    sqlite3* db = nullptr;
    const auto file = program / "Data" / ("tvrl_" + std::to_string(mainTable) + ".db");
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(
        db, "SELECT count(*) FROM TavrelCommandLog",
        [](void* out, int, char** values, char**) {
          *static_cast<int*>(out) += std::stoi(values[0]);
          return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
  }
  return rows;
}

enum class Ending { Killed, Finished };

// Runs the command in a child process that kills itself (SIGKILL, nothing flushed or closed) just
// before its `killAt`-th group commit; 0 lets it finish and exit without closing the data set.
Ending runInChild(const std::filesystem::path& program, const Command& command, int killAt) {
  const pid_t child = fork();
  if (child == 0) {
    int commits = 0;
    Store::setCommitPointHook([&] {
      if (++commits == killAt) raise(SIGKILL);
    });
    try {
      auto store = openStore(program);
      command(*store);
      store.release();  // exits as a crash would: no destructor runs
    } catch (...) {
      _exit(2);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Ending::Killed;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the command failed in the child";
  return Ending::Finished;
}

// Copies the program folder, so that each run starts from the same data set.
void copyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::remove_all(to / "Data");
  std::filesystem::copy(from / "Data", to / "Data", std::filesystem::copy_options::recursive);
}

struct Outcome {
  int commitPoints = 0;
  int endedBefore = 0;
  int endedAfter = 0;
};

// Kills the command at its first, second, ... commit point until it runs to its end; after each
// run the data set is opened (which recovers it) and must equal the state before or after the
// command, with `check` (when given) passing and the command logs empty.
Outcome killAtEveryCommitPoint(const std::filesystem::path& original, const Command& command,
                               const std::function<void(Store&, const std::string&)>& check = nullptr) {
  testing::TempFolder work;
  copyFolder(original, work.path());
  openStore(work.path()).reset();
  const std::string before = contents(work.path());

  copyFolder(original, work.path());
  EXPECT_EQ(runInChild(work.path(), command, 0), Ending::Finished);
  openStore(work.path()).reset();
  const std::string after = contents(work.path());
  EXPECT_NE(before, after) << "the command changed nothing: the test proves nothing";

  Outcome outcome;
  for (int killAt = 1; killAt < 50; ++killAt) {
    copyFolder(original, work.path());
    const Ending ending = runInChild(work.path(), command, killAt);
    {
      auto store = openStore(work.path());
      if (check) check(*store, "killed at commit point " + std::to_string(killAt));
    }
    const std::string now = contents(work.path());
    const std::string where = "killed at commit point " + std::to_string(killAt);
    EXPECT_TRUE(now == before || now == after) << where << ": the data set is neither before nor after";
    EXPECT_EQ(logRows(work.path()), 0) << where;
    if (now == before) ++outcome.endedBefore;
    if (now == after) ++outcome.endedAfter;
    if (ending == Ending::Finished) break;
    ++outcome.commitPoints;
  }
  return outcome;
}

void addClass(Store& store, int code) {
  TClas cls;
  cls.CSCHOOL = 1;
  cls.CLSCODE = code;
  cls.CLSNAME = "CLASS" + std::to_string(code);
  store.table<TClas>().insert(cls);
}

// A data set with a little in every group: classes, a timetable cell, a subject, group members and a
// help topic.
void writeStart(const std::filesystem::path& program) {
  auto store = openStore(program);
  Transaction tx(*store);
  for (int code = 1; code <= 3; ++code) addClass(*store, code);
  TTtbl cell;
  cell.TSCHOOL = 1;
  cell.TTYPE = "C";
  cell.TCLASS = 1;
  cell.TDAY = 1;
  cell.TLECTNO = 1;
  cell.TSCHL = 1;
  cell.TSUBJECT = 999;
  store->table<TTtbl>().insert(cell);
  TSubj subject{.SUBNAME = "ART", .SUBCODE = 1};
  store->table<TSubj>().insert(subject);
  for (int member : {1, 2}) {
    TOptn option{.OPSCHOOL = 1, .OPTYPE = "C", .OPMAINCODE = 3, .OPSUBCODE = member};
    store->table<TOptn>().insert(option);
  }
  TWin topic;
  topic.WINCODE = "F5";
  topic.WINNAME = "Old title";
  store->table<TWin>().insert(topic);
  tx.commit();
}

// Inserts, updates and deletes on each of the three groups in one command, some in a nested level
// that is given up again (its changes must not be undone twice) and an emptied table.
void changeEveryGroup(Store& store) {
  Transaction tx(store);
  addClass(store, 4);
  auto cell = *store.table<TTtbl>().find(TTtbl::TIMESCHL, {1, "C", 1, 1, 1});
  cell.TSUBJECT = 1;
  cell.TTEACHER = 7;
  store.table<TTtbl>().update(cell);
  store.table<TClas>().remove(*store.table<TClas>().find(TClas::CLASCODE, {1, 2}));
  {
    Transaction given(store);
    addClass(store, 5);
    store.table<TSubj>().removeAll();
    given.rollback();
  }
  TSubj music{.SUBNAME = "MUSIC", .SUBCODE = 2};
  store.table<TSubj>().insert(music);
  TInst inst = store.institution();
  inst.ISUBJECT = 2;
  store.saveInstitution(inst);
  store.table<TOptn>().removeAll();
  auto topic = *store.table<TWin>().all().begin();
  topic.WINNAME = "New title";
  store.table<TWin>().update(topic);
  tx.commit();
}

TEST(CommandAtomicity, ACommandOverEveryGroupIsWholeOrAbsentWhereverItIsKilled) {
  testing::TempFolder original;
  writeStart(original.path());
  const Outcome outcome = killAtEveryCommitPoint(original.path(), changeEveryGroup);
  // Three groups changed: three commits, killed before each, and the first two leave committed
  // groups that the opening undoes.
  EXPECT_EQ(outcome.commitPoints, 3);
  EXPECT_EQ(outcome.endedBefore, 3);
  EXPECT_EQ(outcome.endedAfter, 1);
}

// The command of the fault report: an import adds a school and its indents (timetable group) and
// subjects the data set lacked (institution group). Killed between the two commits it used to keep
// the school with indents that name no subject.
TEST(CommandAtomicity, AnImportKilledAtAnyCommitLeavesNoSchoolWithoutItsSubjects) {
  testing::TempFolder original;
  {
    auto store = openStore(original.path());
    testing::ScriptedPrompter prompter;
    Session session(*store, prompter);
    testing::SchoolFixture school(*store, session, {});
    school.addClass("1A");
  }
  auto document = exchange::readDocumentFile(std::string(TAVREL_TEST_FIXTURES) + "/small_school.json");
  ASSERT_TRUE(document.ok()) << document.error();
  const Command import = [&](Store& store) {
    testing::RecordingProgress progress;
    auto report = exchange::importSchool(store, progress, document.value());
    if (!report.ok()) throw std::runtime_error(report.error());
  };
  const Outcome outcome = killAtEveryCommitPoint(original.path(), import, [](Store& store, const std::string& where) {
    for (const TSchl& school : store.table<TSchl>().all()) {
      const engine::AuditReport audit = engine::check(store, school.SCHOOLCODE);
      EXPECT_TRUE(audit.passed()) << where << ": " << school.SNAME << ": "
                                  << (audit.violations.empty() ? "" : audit.violations.front().text);
    }
    for (const TAlloc& indent : store.table<TAlloc>().all()) {
      EXPECT_TRUE(store.table<TSubj>().find(TSubj::SUBJCODE, {indent.ASUBJECT})) << where << ": indent "
                                                                                  << indent.ASERIALNO;
    }
  });
  EXPECT_GE(outcome.commitPoints, 2);
  EXPECT_EQ(outcome.endedAfter, 1);
  EXPECT_EQ(outcome.endedBefore, outcome.commitPoints);
}

}  // namespace
}  // namespace tavrel::store
