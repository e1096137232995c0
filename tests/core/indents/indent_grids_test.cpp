// The indent window's grids: their growth and compaction, loading in the engine's order with the
// type codes, the active-grid filters and what the restriction buttons offer; and the edit panel's
// caption, duplicate options and limit rows.
#include "core/indents/indent_grids.h"

#include <gtest/gtest.h>

#include "core/indents/activation.h"
#include "core/indents/indent_facts.h"
#include "core/indents/indent_panel.h"
#include "tests/core/indents/indent_school.h"

namespace tavrel::indents {
namespace {

using testing::SchoolFixture;

// A fresh grid shows five columns and gains one whenever an append reaches the last column. 36
// indents still fit in five, the 37th adds a sixth and the 46th a seventh. These cases fit columns
// of nine cells: cell 36 is the first of the fifth column and cell 45 the first of the sixth.
TEST(IndentGrid, GrowsAColumnWhenTheLastColumnIsReachedAndShrinksBack) {
  struct Case {
    int indents;
    int columns;
  };
  const Case cases[] = {{0, 5}, {12, 5}, {36, 5}, {37, 6}, {45, 6}, {46, 7}};
  for (const Case& c : cases) {
    IndentGrid grid(IndentGrid::kActiveEditMark);
    // Serials start at 1 and every cell gets type code 1, so only the number of indents differs
    // between cases.
    for (int serial = 1; serial <= c.indents; ++serial) grid.append(1, serial);
    EXPECT_EQ(grid.columns(), c.columns) << c.indents << " indents";
  }
  IndentGrid grid(IndentGrid::kActiveEditMark);
  for (int serial = 1; serial <= 37; ++serial) grid.append(1, serial);
  // Removing cell 0 moves each follower up one cell. The 37th indent lands in cell 35, the fifth
  // column is the last again, and the sixth is dropped.
  grid.remove(0);
  EXPECT_EQ(grid.columns(), 5) << "the sixth column goes once its only indent moves back";
}

TEST(IndentGrid, RemovingACellMovesItsFollowersUpInOrder) {
  IndentGrid grid(IndentGrid::kPassiveEditMark);
  for (int serial = 11; serial <= 15; ++serial) grid.append(1, serial);
  // Cell 2 holds serial 13. Removing it moves 14 and 15 into cells 2 and 3, and cell 4 is left
  // with code 0 and serial 0.
  grid.remove(2);
  EXPECT_EQ(grid.serials(), (std::vector<int>{11, 12, 14, 15}));
  EXPECT_EQ(grid.cellOf(14), 2);
  EXPECT_EQ(grid.code(4), 0) << "the first free cell is empty";
  EXPECT_EQ(grid.serial(4), 0);
  // The removed serial is no longer found in any cell.
  EXPECT_FALSE(grid.cellOf(13).has_value());
}

TEST(IndentGrid, MarkingForEditingAddsTheGridsMark) {
  IndentGrid passive(IndentGrid::kPassiveEditMark);
  passive.append(IndentGrid::kPassiveCluster, 7);
  // Marking adds the grid's own mark to the code. The passive cluster code 5 becomes 15, so the
  // passive mark is worth 10.
  passive.mark(0);
  EXPECT_EQ(passive.code(0), 15);
  // unmarkAll takes the mark off again, leaving the code the cell was appended with.
  passive.unmarkAll();
  EXPECT_EQ(passive.code(0), 5);
  IndentGrid active(IndentGrid::kActiveEditMark);
  active.append(51, 8);
  // The active grid's mark is worth 16: the proxy code 51 becomes 67.
  active.mark(0);
  EXPECT_EQ(active.code(0), 67);
}

// A class with a group resource, two subjects and one proxy indent.
struct ViewedClass {
  SchoolFixture f;
  // Members are initialized in declaration order, so this starts only after f and its store exist.
  // Every write the test makes then stays inside the uncommitted transaction.
  Uncommitted scratch{f.store()};
  int cls = f.addClass("1A");
  int other = f.addClass("1B");
  int adams = f.addResource("ADAMS");
  int baker = f.addResource("BAKER");
  // TEAM is a group resource whose members are ADAMS and BAKER; in class view its indents get the
  // group code.
  int team = f.addResource("TEAM", {adams, baker});
  int maths = f.addSubject("Maths");
  int art = f.addSubject("Art");

  // Fills in the viewed class when the fields name none, so tests give only resource, subject and
  // count.
  int indent(IndentFields fields) {
    if (fields.cls == 0) fields.cls = cls;
    return makeIndent(f, fields);
  }
  // ASSERT_TRUE in a void helper ends only the helper on failure, so the calling test runs on with
  // that indent still passive.
  void activate(int serial) { ASSERT_TRUE(MakeActv(f.session(), serial, Interaction::Silent).activated); }
  // Class view of 1A, which every grid here is loaded for unless a test passes its own view.
  IndentView view() const { return {'C', cls}; }
};

TEST(IndentGrids, LoadInPriorityOrderWithTheTypeCodesOfTheView) {
  ViewedClass v;
  const int simple = v.indent({.resource = v.adams, .subject = v.maths, .count = 3});
  const int cluster = v.indent({.resource = v.adams, .subject = v.art, .count = 4, .clusterOf = 2});
  const int group = v.indent({.resource = v.team, .subject = v.art, .count = 2});
  const int onePerDay = v.indent({.resource = v.baker, .subject = v.maths, .count = 2, .onePerDay = true});
  const int passiveCluster = v.indent({.resource = v.baker, .subject = v.art, .count = 2, .clusterOf = 2});
  const int passiveRegular = v.indent({.resource = v.baker, .subject = v.art, .count = 1});
  // Only the first four indents are activated. The last two stay passive and appear only in the
  // passive grid.
  for (int serial : {simple, cluster, group, onePerDay}) v.activate(serial);
  // The proxy row gives the simple indent code 51, which is 50 above its plain code 1.
  markProxy(v.f, simple);

  IndentGrid active(IndentGrid::kActiveEditMark);
  // An empty filter shows every active indent of the viewed class. Their order K, V, X, Z follows
  // the priority letters alphabetically, not the order in which the indents were made.
  loadActiveGrid(v.f.store(), 1, v.view(), {}, active);
  // Letters: group K, cluster V, one-per-day X, simple Z.
  EXPECT_EQ(active.serials(), (std::vector<int>{group, cluster, onePerDay, simple}));
  EXPECT_EQ(active.code(0), 1 + 2) << "the resource is a group in class view";
  EXPECT_EQ(active.code(1), 1 + 8);
  EXPECT_EQ(active.code(2), 1 + 4);
  EXPECT_EQ(active.code(3), 1 + 50) << "a proxy indent";

  IndentGrid passive(IndentGrid::kPassiveEditMark);
  // Passive cells take one of two fixed codes, cluster or regular, rather than a code built from
  // the indent's traits.
  loadPassiveGrid(v.f.store(), 1, v.view(), passive);
  EXPECT_EQ(passive.serials(), (std::vector<int>{passiveCluster, passiveRegular}));
  EXPECT_EQ(passive.code(0), IndentGrid::kPassiveCluster);
  EXPECT_EQ(passive.code(1), IndentGrid::kPassiveRegular);

  IndentGrid resourceView(IndentGrid::kActiveEditMark);
  // In resource view of TEAM the group resource is the view's own item, so its indent gets the
  // plain code 1 instead of 3, as in the TypeCodeOfTheGridCell cases.
  loadActiveGrid(v.f.store(), 1, {'T', v.team}, {}, resourceView);
  EXPECT_EQ(resourceView.code(0), 1) << "in resource view only a group class shades the glyph";
}

TEST(IndentGrids, FiltersByStatusAndByRestrictionsTogether) {
  ViewedClass v;
  const int a = v.indent({.resource = v.adams, .subject = v.maths, .count = 2});
  const int b = v.indent({.resource = v.adams, .subject = v.art, .count = 1});
  const int c = v.indent({.resource = v.baker, .subject = v.maths, .count = 1});
  for (int serial : {a, b, c}) v.activate(serial);
  // Placing one period completes b, whose count is 1. a (0 of 2) and c (0 of 1) stay incomplete.
  v.f.place(b, 1, 1);

  struct Case {
    const char* name;
    ActiveGridFilter filter;
    std::vector<int> shown;
  };
  using R = ActiveGridFilter::Restriction;
  // A restriction pair is resource then subject, with std::nullopt meaning no restriction. The
  // status and both restrictions must all pass for an indent to be shown.
  const Case cases[] = {
      {"all", {}, {a, b, c}},
      {"allocated", {.status = AllocationFilter::Allocated}, {b}},
      {"incomplete", {.status = AllocationFilter::Incomplete}, {a, c}},
      {"resource", {.restriction = {R{v.adams, "ADAMS"}, std::nullopt}}, {a, b}},
      {"subject", {.restriction = {std::nullopt, R{v.maths, "Maths"}}}, {a, c}},
      {"both", {.restriction = {R{v.adams, "ADAMS"}, R{v.maths, "Maths"}}}, {a}},
      {"incomplete resource", {.status = AllocationFilter::Incomplete, .restriction = {R{v.adams, "ADAMS"}, std::nullopt}}, {a}},
  };
  // Each row loads into a new grid, so no row sees cells left by another.
  for (const Case& row : cases) {
    IndentGrid grid(IndentGrid::kActiveEditMark);
    loadActiveGrid(v.f.store(), 1, v.view(), row.filter, grid);
    EXPECT_EQ(grid.serials(), row.shown) << row.name;
  }
}

TEST(IndentGrids, RestrictionButtonsOfferTheDistinctNamesThatPassTheFilter) {
  ViewedClass v;
  const int a = v.indent({.resource = v.baker, .subject = v.maths, .count = 2});
  const int b = v.indent({.resource = v.adams, .subject = v.art, .count = 1});
  const int c = v.indent({.resource = v.baker, .subject = v.art, .count = 1});
  for (int serial : {a, b, c}) v.activate(serial);
  // After the placement b (ADAMS, Art) is allocated, while a (BAKER, Maths) and c (BAKER, Art) are
  // incomplete.
  v.f.place(b, 1, 1);

  // which picks the dimension: 0 for resources and 1 for subjects in class view. Only the names
  // are compared.
  auto names = [&](const ActiveGridFilter& filter, int which) {
    std::vector<std::string> listed;
    for (const NamedCode& choice : restrictionChoices(v.f.store(), 1, v.view(), filter, which))
      listed.push_back(choice.name);
    return listed;
  };
  // BAKER has two indents but is listed once. Subjects come out as Art, Maths although Maths was
  // added first, so each list is distinct and in name order.
  EXPECT_EQ(names({}, 0), (std::vector<std::string>{"ADAMS", "BAKER"}));
  EXPECT_EQ(names({}, 1), (std::vector<std::string>{"Art", "Maths"}));
  // Only the incomplete a and c pass, and both are taught by BAKER.
  EXPECT_EQ(names({.status = AllocationFilter::Incomplete}, 0), (std::vector<std::string>{"BAKER"}));
  const ActiveGridFilter bakerOnly{.restriction = {ActiveGridFilter::Restriction{v.baker, "BAKER"}, std::nullopt}};
  EXPECT_EQ(names(bakerOnly, 0), (std::vector<std::string>{"ADAMS", "BAKER"}))
      << "a dimension's own restriction does not narrow its own list";
  // The subject list is narrowed by the resource restriction, but BAKER teaches both subjects, so
  // both remain.
  EXPECT_EQ(names(bakerOnly, 1), (std::vector<std::string>{"Art", "Maths"}));
  // The allocated status leaves only b. b is Art, so the Maths restriction removes it and the
  // resource list is empty.
  EXPECT_TRUE(names({.status = AllocationFilter::Allocated, .restriction = {std::nullopt,
                                                                             ActiveGridFilter::Restriction{v.maths, "Maths"}}},
                    0)
                  .empty())
      << "nothing passes: the window then says \"No items in the list.\"";
}

// Each view offers the two dimensions other than its own: resource then subject for classes, class
// then subject for resources, resource then class for subjects.
TEST(IndentGrids, OtherDimensionsFollowTheView) {
  EXPECT_EQ(otherDimensions('C'), (std::array<Dimension, 2>{Dimension::Resource, Dimension::Subject}));
  EXPECT_EQ(otherDimensions('T'), (std::array<Dimension, 2>{Dimension::Class, Dimension::Subject}));
  EXPECT_EQ(otherDimensions('S'), (std::array<Dimension, 2>{Dimension::Resource, Dimension::Class}));
}

TEST(IndentPanel, CaptionDuplicateOptionsAndConstraintLines) {
  ViewedClass v;
  const std::string school = v.f.session().school()->SNAME;
  // The caption joins the school name, the kind of view and the viewed item's name.
  EXPECT_EQ(indentWindowCaption(v.f.store(), 1, v.view()), school + " - Class View (1A)");
  EXPECT_EQ(indentWindowCaption(v.f.store(), 1, {'S', v.art}), school + " - Subject View (Art)");

  // With no indent loaded, not even the class is offered for duplicating.
  EXPECT_FALSE(duplicateAvailability(std::nullopt).cls);
  store::TAlloc fresh = v.f.indent(v.indent({}));
  // An indent made with only its class offers just the class for duplicating.
  const DuplicateAvailability none = duplicateAvailability(fresh);
  EXPECT_TRUE(none.cls);
  EXPECT_FALSE(none.resource || none.subject || none.count || none.constraint || none.recessPermissible);
  // The recess option's caption follows ARECESS: "Y" (not one per day) shows "One per day", and
  // "N" shows "Recess Permissible".
  EXPECT_EQ(recessOptionCaption(fresh), "One per day");

  const std::string query = "(DAY in the list \"MONDAY\",\"WEDNESDAY\") and where (PERIOD before and equal to \"4\")";
  store::TAlloc full = v.f.indent(v.indent({.resource = v.adams, .subject = v.maths, .count = 2, .clusterOf = 2,
                                            .onePerDay = true, .constraint = query, .days = ",1,3", .periods = ",1,2,3,4"}));
  const DuplicateAvailability all = duplicateAvailability(full);
  EXPECT_TRUE(all.cls && all.resource && all.subject && all.count && all.constraint && all.recessPermissible);
  EXPECT_EQ(recessOptionCaption(full), "Recess Permissible");
  // The constraint is shown as two lines, with the break falling before "and where".
  EXPECT_EQ(constraintDisplay(full), (std::vector<std::string>{"(DAY in the list \"MONDAY\",\"WEDNESDAY\")",
                                                               "and where (PERIOD before and equal to \"4\")"}));
  // An indent whose query is "None" shows no constraint lines.
  EXPECT_TRUE(constraintDisplay(fresh).empty());
}

TEST(IndentPanel, AnActiveIndentWithoutLimitRowsGetsTheInstitutionDefaults) {
  ViewedClass v;
  const int serial = v.indent({.resource = v.adams, .subject = v.maths, .count = 2});
  v.activate(serial);
  // Activation stored a subject-limit row for 1A and Maths, so find succeeds here. Removing the
  // row leaves the active indent without one.
  v.f.store().table<store::TSOcc>().remove(
      *v.f.store().table<store::TSOcc>().find(store::TSOcc::primary, {1, v.cls, v.maths}));
  const store::TInst institution = v.f.store().institution();
  // With the subject row gone, reading the limits falls back to the institution's class default
  // and stores it as a new row.
  const ActiveIndentLimits limits = limitsOfActiveIndent(v.f.session(), serial);
  EXPECT_EQ(limits.subjectPerDay, institution.IDSUL_CLASS);
  EXPECT_EQ(subjectLimit(v.f, v.cls, v.maths), institution.IDSUL_CLASS) << "the row is stored";
  // The resource row is still present, so its stored value is reported unchanged.
  EXPECT_EQ(limits.resourcePerDay, resourceLimit(v.f, v.cls, v.adams));

  // A resource-sequence limit is written to the resource record's TMAXCON, and the next read of
  // the indent's limits reports it.
  storeResourceLimit(v.f.session(), v.adams, IndentField::ResourceSequence, 3);
  EXPECT_EQ(v.f.resourceRecord(v.adams).TMAXCON, 3);
  EXPECT_EQ(limitsOfActiveIndent(v.f.session(), serial).resourceSequence, 3);
}

}  // namespace
}  // namespace tavrel::indents

namespace tavrel::indents {
namespace {

// Active codes decoded here: 2 is a constraint, 4 a constraint and a group, 5 restricted, and 16
// cluster, constraint, group and restricted together. 50 more marks a proxy (51, 66) and 16 more
// marks the edit mark (9 + 16, 66 + 16), so a bare 16 must still read as unmarked.
TEST(GlyphTraits, DecodeTheCodesOfBothGrids) {
  struct Case {
    int code;
    bool passive;
    GlyphTraits traits;
  };
  const Case cases[] = {
      {0, false, {}},
      {1, true, {.empty = false}},
      {15, true, {.empty = false, .cluster = true, .marked = true}},
      {1, false, {.empty = false}},
      {2, false, {.empty = false, .constraint = true}},
      {4, false, {.empty = false, .constraint = true, .group = true}},
      {5, false, {.empty = false, .restricted = true}},
      {16, false, {.empty = false, .cluster = true, .constraint = true, .group = true, .restricted = true}},
      {9 + 16, false, {.empty = false, .cluster = true, .marked = true}},
      {51, false, {.empty = false, .proxy = true}},
      {66 + 16, false,
       {.empty = false, .cluster = true, .constraint = true, .group = true, .restricted = true, .proxy = true,
        .marked = true}},
  };
  for (const Case& c : cases) {
    const GlyphTraits t = glyphTraits(c.code, c.passive);
    const GlyphTraits& e = c.traits;
    // std::tie compares all seven traits at once, and the message names the code and grid of a
    // failing case.
    EXPECT_EQ(std::tie(t.empty, t.cluster, t.constraint, t.group, t.restricted, t.proxy, t.marked),
              std::tie(e.empty, e.cluster, e.constraint, e.group, e.restricted, e.proxy, e.marked))
        << "code " << c.code << (c.passive ? " passive" : " active");
  }
}

}  // namespace
}  // namespace tavrel::indents
