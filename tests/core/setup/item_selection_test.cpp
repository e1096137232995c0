/*
 * Checks the item selection functions against the SchoolViewSchool fixture: the name-sorted list
 * of a school's items, the details shown for a group and for a plain item, saving notes and
 * resource limits in place, and deleting with its confirmation and refusals. Each test builds its
 * own fixture. Each test also scripts the prompter with the exact questions and messages it
 * expects before the call that raises them, so the expect calls follow the order in which the code
 * asks.
 */
#include "core/setup/item_selection.h"

#include <gtest/gtest.h>

#include "tests/core/setup/school_view_school.h"

namespace tavrel::setup {
namespace {

using namespace store;

TEST(ItemSelection, ListsByNameAndShowsCountersMembersAndLimits) {
  SchoolViewSchool s;
  std::vector<std::string> names;
  // The list is read for school code 1. 7AB sorts between 7A and 7B, so the names compare as plain
  // strings.
  for (const SelectionEntry& entry : selectionList(s.f.store(), 1, ItemKind::Class)) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"7A", "7AB", "7B", "8A"}));

  // A group item reports its members' names in consistsOf and carries its indent and allocation
  // counters beside its per-day limit.
  auto group = selectionDetails(s.f.session(), ItemKind::Resource, s.team);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->consistsOf, (std::vector<std::string>{"ADAMS", "BAKER"}));
  EXPECT_EQ(group->indented, 3);
  EXPECT_EQ(group->allocated, 2);
  EXPECT_EQ(group->perDay, 12);
  EXPECT_TRUE(group->hasActiveIndent);

  // A plain class lists itself as SELF, and it counts in indentedMulti what reaches it through a
  // group class.
  auto simple = selectionDetails(s.f.session(), ItemKind::Class, s.c7b);
  ASSERT_TRUE(simple);
  EXPECT_EQ(simple->consistsOf, (std::vector<std::string>{"SELF"}));
  EXPECT_EQ(simple->indentedMulti, 2);  // through 7AB
  EXPECT_FALSE(simple->hasActiveIndent);
  // An unknown code such as 99 gives no details rather than an error.
  EXPECT_FALSE(selectionDetails(s.f.session(), ItemKind::Class, 99));
}

TEST(ItemSelection, NotesAndTheResourceStatusAreEditedInPlace) {
  SchoolViewSchool s;
  // saveItemNotes writes straight into the item's row, which is found by the school code 1 plus
  // the class code.
  saveItemNotes(s.f.session(), ItemKind::Class, s.c8a, "Form room 4");
  EXPECT_EQ(s.f.store().table<TClas>().find(TClas::CLASCODE, {1, s.c8a})->CLSNOTES, "Form room 4");

  // The limits arrive as text, as from edit fields, and the last argument sets the part-time flag,
  // which is stored as "Y".
  EXPECT_TRUE(saveResourceStatus(s.f.session(), s.clark, "6", "30", "3", true));
  auto clark = *s.f.store().table<TTeac>().find(TTeac::TEACCODE, {1, s.clark});
  EXPECT_EQ(clark.TMAXLEC, 6);
  EXPECT_EQ(clark.TMAXLECWK, 30);
  EXPECT_EQ(clark.TPARTTIME, "Y");

  // The school's day holds 12 periods: 13 is refused with the range message and nothing changes.
  s.f.prompter().expectMessage(MessageKind::Error,
                               "13 is not a valid value for \" Per Day upper limit of Resource\". Allowed range "
                               "is 1 to 12. Restoring old value.");
  EXPECT_FALSE(saveResourceStatus(s.f.session(), s.clark, "13", "30", "3", false));
  // The flag stays "Y" although false was passed, so one bad limit stops the whole save and not
  // only that field.
  EXPECT_EQ(s.f.store().table<TTeac>().find(TTeac::TEACCODE, {1, s.clark})->TPARTTIME, "Y");
}

TEST(ItemSelection, DeletingAsksAndRefusesTheCurrentItemAndGroupMembers) {
  SchoolViewSchool s;
  // Answering No to the confirmation returns false with no further message.
  s.f.prompter().expectQuestion(MessageKind::Warning, "Ok to delete 8A?", false);
  EXPECT_FALSE(deleteSelectedItem(s.f.session(), ItemKind::Class, s.c8a, 0));

  s.f.prompter()
      .expectQuestion(MessageKind::Warning, "Ok to delete 8A?", true)
      .expectMessage(MessageKind::Error, "Cannot delete. Class used in current indent.");
  // The last argument is the current item. Deleting the item that is current is refused only after
  // the question has been answered Yes.
  EXPECT_FALSE(deleteSelectedItem(s.f.session(), ItemKind::Class, s.c8a, s.c8a));

  s.f.prompter()
      .expectQuestion(MessageKind::Warning, "Ok to delete ADAMS?", true)
      .expectMessage(MessageKind::Error, "Cannot delete. Resource used in TEAM.");
  // A member of a group is refused, and the message names the group that holds it.
  EXPECT_FALSE(deleteSelectedItem(s.f.session(), ItemKind::Resource, s.adams, 0));

  s.f.prompter().expectQuestion(MessageKind::Warning, "Ok to delete 8A?", true);
  // With another item current the delete goes through. The fixture then checks that no member row
  // names a removed item and that the store's audit passes.
  EXPECT_TRUE(deleteSelectedItem(s.f.session(), ItemKind::Class, s.c8a, s.c7a));
  EXPECT_FALSE(s.f.store().table<TClas>().find(TClas::CLASCODE, {1, s.c8a}));
  s.expectMemberRowsNameLiveItems();
  s.expectAuditPasses();
}

}  // namespace
}  // namespace tavrel::setup
