/*
 * Tests subject creation, naming, editing and deletion through the subjects functions on a
 * SchoolFixture. The institution's ISUBJECT counter drives new subject codes: setSubjectCounter
 * sets it so that a test can choose the next code, and each creation path must move it to the code
 * it used. Names are stored in upper case and compared without regard to case for duplicates.
 * Deletion is refused while any indent, active or passive, names the subject.
 */
#include "core/setup/subjects.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/school_fixture.h"

namespace tavrel::setup {
namespace {

using namespace store;
using testing::SchoolFixture;

// Reads, changes and saves the whole institution record, as saveInstitution takes a full record.
void setSubjectCounter(Store& store, int value) {
  TInst inst = store.institution();
  inst.ISUBJECT = value;
  store.saveInstitution(inst);
}

TEST(Subjects, SchoolViewCreationMakesAUniqueNameAndTheSchoolsLink) {
  SchoolFixture f;
  f.addSubject("ART");
  f.addSubject("SUBJECT5");
  setSubjectCounter(f.store(), 4);
  // With the counter at 4 the next code is 5. The default name SUBJECT5 is already taken, so a "+"
  // is added to make the name unique.
  auto code = createSubjectFromSchoolView(f.session());
  ASSERT_EQ(code, 5);
  EXPECT_EQ(f.store().table<TSubj>().find(TSubj::SUBJCODE, {5})->SUBNAME, "SUBJECT5+");
  // The new subject is linked to school 1 by a TSctl row whose SCTREQLEC starts at 0.
  auto link = f.store().table<TSctl>().find(TSctl::primary, {1, 5});
  ASSERT_TRUE(link);
  EXPECT_EQ(link->SCTREQLEC, 0);
  EXPECT_EQ(f.store().institution().ISUBJECT, 5);
}

// 999 marks a free timetable cell: a subject with that code would lose its periods from the
// timetable. Every way of making a subject skips it, as the codes of classes and resources do.
TEST(Subjects, ANewSubjectNeverGetsTheCodeOfAFreeCell) {
  struct Creation {
    const char* how;
    std::function<std::optional<int>(Session&)> create;
    std::string name;
  };
  // The window upper-cases the typed name, the school view makes a default name from the code, and
  // appendSubject stores the name it is given.
  const Creation creations[] = {
      {"subject window", [](Session& s) { return createSubject(s, "Drama", ""); }, "DRAMA"},
      {"school view", [](Session& s) { return createSubjectFromSchoolView(s); }, "SUBJECT1000"},
      {"appended", [](Session& s) { return std::optional<int>(appendSubject(s.store(), "CHOIR")); }, "CHOIR"},
  };
  for (const Creation& creation : creations) {
    SchoolFixture f;
    // With the counter at 998 the next code would be 999, which is skipped. Each path must
    // therefore give 1000 and leave the counter there, and the default name already follows the
    // code it will really get.
    setSubjectCounter(f.store(), 998);
    EXPECT_EQ(defaultSubjectName(f.store(), false), "SUBJECT1000") << creation.how;
    EXPECT_EQ(creation.create(f.session()), 1000) << creation.how;
    EXPECT_FALSE(f.store().table<TSubj>().find(TSubj::SUBJCODE, {999})) << creation.how;
    EXPECT_EQ(f.store().table<TSubj>().find(TSubj::SUBJCODE, {1000})->SUBNAME, creation.name) << creation.how;
    EXPECT_EQ(f.store().institution().ISUBJECT, 1000) << creation.how;
  }
}

TEST(Subjects, TheSubjectWindowRefusesEmptyAndDuplicateNames) {
  SchoolFixture f;
  int art = f.addSubject("ART");
  f.prompter().expectMessage(MessageKind::Error, "Empty Subject name. Restoring old one.");
  // An empty name is refused, and so is "art", which differs from ART only in case. Each refusal
  // shows its own message and creates no subject.
  EXPECT_FALSE(createSubject(f.session(), "", ""));
  f.prompter().expectMessage(MessageKind::Error, "Duplicate Subject name.");
  EXPECT_FALSE(createSubject(f.session(), "art", ""));
  auto music = createSubject(f.session(), "Music", "Choir on Fridays");
  ASSERT_TRUE(music);
  // The notes given at creation are stored with the new subject.
  EXPECT_EQ(subjectNotes(f.store(), 1, *music), "Choir on Fridays");

  f.prompter().expectMessage(MessageKind::Error, "Duplicate Subject name.");
  // Renaming to another subject's name is refused even when only the case differs.
  EXPECT_FALSE(editSubject(f.session(), art, "MUSIC", ""));
  EXPECT_TRUE(editSubject(f.session(), art, "ART", "Studio 2"));  // same name: notes only
  EXPECT_EQ(subjectNotes(f.store(), 1, art), "Studio 2");
  // A new name is stored upper-cased, so "Fine art" becomes FINE ART.
  EXPECT_TRUE(editSubject(f.session(), art, "Fine art", "Studio 2"));
  EXPECT_EQ(f.store().table<TSubj>().find(TSubj::SUBJCODE, {art})->SUBNAME, "FINE ART");
}

TEST(Subjects, ASubjectIndentedAnywhereCannotBeDeleted) {
  SchoolFixture f;
  int cls = f.addClass("6A");
  int teacher = f.addResource("MR ABARA");
  int geography = f.addSubject("GEOGRAPHY");
  int history = f.addSubject("HISTORY");
  f.addIndent({cls, teacher, geography, 2, 0, false});  // passive
  f.addIndent({cls, teacher, history, 3});              // active

  f.prompter().expectMessage(MessageKind::Error, "Cannot delete. Subject used in current indent.");
  // The second argument is the current subject. When the subject is current, the current-indent
  // message is shown; otherwise the message names the school.
  EXPECT_FALSE(deleteSubject(f.session(), history, history));
  // The school's name is read from the session, so the expected message holds whatever name the
  // fixture gave.
  std::string school = f.session().school()->SNAME;
  f.prompter().expectMessage(MessageKind::Error, "Cannot delete. Subject indented in " + school);
  EXPECT_FALSE(deleteSubject(f.session(), history, 0));
  // A passive indent names the subject too: deleting it would leave that indent without a subject.
  f.prompter().expectMessage(MessageKind::Error, "Cannot delete. Subject indented in " + school);
  EXPECT_FALSE(deleteSubject(f.session(), geography, 0));

  int drama = f.addSubject("DRAMA");
  ASSERT_TRUE(saveSubjectNotes(f.store(), 1, drama, "hall").ok());
  // A subject in no indent is deleted, and its notes and every school link row go with it.
  ASSERT_TRUE(deleteSubject(f.session(), drama, 0));
  EXPECT_FALSE(f.store().table<TSubj>().find(TSubj::SUBJCODE, {drama}));
  EXPECT_EQ(f.store().table<TSctl>().count(TSctl::SUBSCHOOL, {drama}), 0);
}

}  // namespace
}  // namespace tavrel::setup
