/*
 * Tests the notes rule: notesRefusal returns nothing for acceptable text and a message otherwise,
 * and every function that stores notes must apply it. The first test runs a table of cases through
 * notesRefusal directly. The second drives each storing path with over-long notes and expects the
 * refusal text, either through the prompter or in a returned Status. It then checks that the
 * stored value or the row count is unchanged.
 */
#include "core/setup/notes.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/setup/item_selection.h"
#include "core/setup/subjects.h"
#include "tests/core/setup/school_view_school.h"

namespace tavrel::setup {
namespace {

using namespace store;

// This is one character past kMostNoteCharacters, so it breaks only the length rule. The refusal
// text below spells out 4001 and 4000 and must follow the limit if it changes.
const std::string kTooLong(kMostNoteCharacters + 1, 'n');
const std::string kTooLongRefusal = "The notes cannot be kept: they have 4001 characters, at most 4000 are allowed.";

TEST(Notes, KeepsLinesAndTabsOfAnyScriptUpToTheLimit) {
  struct Case {
    std::string notes;
    // nullopt means the notes are kept. Otherwise this is the exact message notesRefusal must
    // return.
    std::optional<std::string> refusal;
  };
  // The cases cover empty text, tabs with LF and CR LF line ends, non-Latin letters, exactly the
  // limit, the limit in two-byte letters, one over, a control character and an invalid byte. The
  // positions in the messages count characters from 1, so the bell in "bell\a" is character 5.
  const Case cases[] = {
      {"", std::nullopt},
      {"Room 4\n\tbring the keys\r\n", std::nullopt},
      {"Zoë teaches 数学", std::nullopt},
      {std::string(kMostNoteCharacters, 'n'), std::nullopt},
      // Characters are counted, not bytes: 4000 two-byte letters are kept.
      {[] {
         std::string text;
         // Each "ë" is two UTF-8 bytes, so the text holds twice kMostNoteCharacters bytes but only
         // kMostNoteCharacters characters.
         for (std::size_t i = 0; i < kMostNoteCharacters; ++i) text += "ë";
         return text;
       }(),
       std::nullopt},
      {kTooLong, kTooLongRefusal},
      {"bell\a", "The notes cannot be kept: the text holds the control character U+0007 (character 5)."},
      {"caf\xE9", "The notes cannot be kept: the text holds the byte 0xE9, which is not UTF-8 (character 4)."},
  };
  for (const Case& c : cases) {
    // Only the first 20 bytes label a failing case, which keeps the labels of the long cases
    // short.
    SCOPED_TRACE(c.notes.substr(0, 20));
    EXPECT_EQ(notesRefusal(c.notes), c.refusal);
  }
}

// Every way a window (or an import) stores notes refuses what breaks the rule, shows why and
// keeps what was stored.
TEST(Notes, EveryPathThatStoresNotesRefusesTooLongNotes) {
  SchoolViewSchool s;
  Session& session = s.f.session();
  Store& store = s.f.store();
  // Only saveNewItem below needs a progress port.
  SilentProgress progress;

  ASSERT_TRUE(saveItemNotes(session, ItemKind::Class, s.c8a, "Form room 4"));
  s.f.prompter().expectMessage(MessageKind::Error, kTooLongRefusal);
  EXPECT_FALSE(saveItemNotes(session, ItemKind::Class, s.c8a, kTooLong));
  EXPECT_EQ(store.table<TClas>().find(TClas::CLASCODE, {1, s.c8a})->CLSNOTES, "Form room 4");
  s.f.prompter().expectMessage(MessageKind::Error, kTooLongRefusal);
  // A resource that had no notes keeps its empty notes after the refusal.
  EXPECT_FALSE(saveItemNotes(session, ItemKind::Resource, s.clark, kTooLong));
  EXPECT_EQ(store.table<TTeac>().find(TTeac::TEACCODE, {1, s.clark})->TCHNOTES, "");

  ASSERT_TRUE(saveSubjectNotes(store, 1, s.music, "choir").ok());
  // saveSubjectNotes reports through a Status instead of the prompter, so its refusal text is read
  // from error().
  const Status refused = saveSubjectNotes(store, 1, s.music, kTooLong);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), kTooLongRefusal);
  EXPECT_EQ(subjectNotes(store, 1, s.music), "choir");

  // The subject count taken before and after shows that a refused createSubject adds no row.
  const int subjects = store.table<TSubj>().count(TSubj::primary);
  s.f.prompter().expectMessage(MessageKind::Error, kTooLongRefusal);
  EXPECT_FALSE(createSubject(session, "Drama", kTooLong));
  EXPECT_EQ(store.table<TSubj>().count(TSubj::primary), subjects);
  s.f.prompter().expectMessage(MessageKind::Error, kTooLongRefusal);
  EXPECT_FALSE(editSubject(session, s.music, "Music", kTooLong));
  EXPECT_EQ(subjectNotes(store, 1, s.music), "choir");

  bool cancelled = false;
  // newItemForm gives a blank form for a new resource. The unchanged count of school 1's resources
  // shows that the refusal comes before any row is written.
  ItemForm form = newItemForm(store, 1, ItemKind::Resource);
  form.name = "Dunn";
  form.notes = kTooLong;
  const int resources = store.table<TTeac>().count(TTeac::TEACCODE, {1});
  s.f.prompter().expectMessage(MessageKind::Error, kTooLongRefusal);
  EXPECT_FALSE(saveNewItem(session, progress, ItemKind::Resource, form, cancelled));
  EXPECT_EQ(store.table<TTeac>().count(TTeac::TEACCODE, {1}), resources);

  // An edit through the full item form is refused the same way and leaves the class's empty notes.
  ItemForm edited = *itemForm(store, 1, ItemKind::Class, s.c7b);
  edited.notes = kTooLong;
  s.f.prompter().expectMessage(MessageKind::Error, kTooLongRefusal);
  EXPECT_FALSE(saveEditedItem(session, ItemKind::Class, s.c7b, edited));
  EXPECT_EQ(store.table<TClas>().find(TClas::CLASCODE, {1, s.c7b})->CLSNOTES, "");
}

}  // namespace
}  // namespace tavrel::setup
