/*
 * Tests how a FET timetable file becomes a school document. Each test reads the fixture
 * "small.fet" through readSmall, then looks items up with the fixture helpers named, indentsOf and
 * limitOf. The tests check how students sets, split activities, and time and space constraints
 * become classes, indents, availability and limits. They also check what the import report counts
 * as dropped, which bad inputs are refused with a message naming the element, and that the
 * document survives both the exchange format and a FET export read back.
 */
#include "core/exchange/fet_import.h"

#include <gtest/gtest.h>

#include "core/exchange/fet_export.h"
#include "tests/core/exchange/import_fixture.h"

namespace tavrel::exchange {
namespace {

using fixture::indentsOf;
using fixture::limitOf;
using fixture::named;

// A failed import is recorded as a test failure, not an abort, and gives an empty ImportedSchool,
// so the calling test goes on and fails on its own checks; error() is only called when the import
// did not succeed.
ImportedSchool readSmall() {
  auto imported = importFet(fixture::text("small.fet"), {"SMALL FET"});
  EXPECT_TRUE(imported.ok()) << (imported.ok() ? "" : imported.error());
  return imported.ok() ? std::move(*imported) : ImportedSchool{};
}

// Sets that end with no members are the smallest parts; a whole year such as "7" lists 7A1, 7A2
// and 7B rather than its group 7A, so a class's members are always smallest parts.
TEST(FetImport, StudentsSetsBecomeClassesAndGroupClassesOfTheirSmallestParts) {
  const SchoolDocument document = readSmall().document;
  EXPECT_EQ(document.days, 3);
  EXPECT_EQ(document.periodsPerDay, 4);
  EXPECT_TRUE(named(document.classes, "7A1")->members.empty());
  EXPECT_TRUE(named(document.classes, "7B")->members.empty());
  EXPECT_TRUE(named(document.classes, "8")->members.empty());
  EXPECT_EQ(named(document.classes, "7A")->members, (std::vector<std::string>{"7A1", "7A2"}));
  EXPECT_EQ(named(document.classes, "7")->members, (std::vector<std::string>{"7A1", "7A2", "7B"}));
  // Two sets in one activity: a group class of both; two teachers, or a teacher and a fixed room: a group resource.
  EXPECT_EQ(indentsOf(document, "LAB").at(0).className, "7A1+8");
  EXPECT_EQ(indentsOf(document, "LAB").at(0).resource, "BOB+LAB1");
  EXPECT_EQ(indentsOf(document, "SPORT").at(0).resource, "ANN+BOB");
  EXPECT_EQ(named(document.resources, "ANN+BOB")->members, (std::vector<std::string>{"ANN", "BOB"}));
}

TEST(FetImport, SplitActivitiesBecomeIndentsWithTheirBlocksAndSpread) {
  const SchoolDocument document = readSmall().document;
  struct Case {
    const char* cls;
    const char* subject;
    std::vector<std::tuple<int, int, bool>> indents;  // periods, cluster size, one per day
    int subjectLimit;
  };
  const Case cases[] = {
      {"8", "MATH", {{3, 0, true}}, 4},                  // three singles, min days 1 at 100 %
      {"7A", "ART", {{1, 0, false}, {2, 2, false}}, 2},  // a double and a single, min days 1: not the same day
      {"7", "SPORT", {{2, 2, false}}, 4},                // one double
      {"7B", "MATH", {{1, 0, false}, {2, 0, false}}, 4},  // Ann's single, and Bob's pair whose min days is at 95 %
  };
  // The got vector is built in the order indentsOf returns the indents, so each case checks their
  // order as well as their values.
  for (const Case& c : cases) {
    std::vector<std::tuple<int, int, bool>> got;
    for (const IndentEntry& indent : indentsOf(document, c.subject))
      if (indent.className == c.cls) got.emplace_back(indent.periods, indent.clusterSize, indent.onePerDay);
    EXPECT_EQ(got, c.indents) << c.cls << " " << c.subject;
    EXPECT_EQ(limitOf(document.subjectLimits, c.cls, c.subject), c.subjectLimit) << c.cls << " " << c.subject;
  }
}

TEST(FetImport, TimeAndSpaceConstraintsBecomeAvailabilityLimitsAndConstraints) {
  const SchoolDocument document = readSmall().document;
  // Slot pairs read as day then period, so {3, 4} is the last period of the third day, which the
  // next lines show repeated in every class and resource.
  EXPECT_EQ(document.notAvailable, (std::vector<Slot>{{3, 4}}));
  // The school's break holds for every class and resource as well.
  EXPECT_EQ(named(document.resources, "BOB")->notAvailable, (std::vector<Slot>{{1, 1}, {1, 2}, {3, 4}}));
  EXPECT_EQ(named(document.resources, "LAB1")->notAvailable, (std::vector<Slot>{{2, 1}, {3, 4}}));
  EXPECT_EQ(named(document.resources, "HALL"), nullptr);  // no lesson is fixed to it
  // A students set's unavailability holds for the set and every part of it.
  for (const char* cls : {"7A", "7A1", "7A2"})
    EXPECT_EQ(named(document.classes, cls)->notAvailable, (std::vector<Slot>{{2, 4}, {3, 4}})) << cls;
  EXPECT_EQ(named(document.classes, "7B")->notAvailable, (std::vector<Slot>{{3, 4}}));
  EXPECT_EQ(named(document.resources, "ANN")->perDay, 3);
  EXPECT_EQ(named(document.resources, "ANN")->sequence, 2);
  EXPECT_EQ(named(document.resources, "BOB")->sequence, 2);
  // The vector holds every MATH indent; the search below picks the one for 7B with Ann.
  const auto ann7b = indentsOf(document, "MATH");
  auto preferred = std::find_if(ann7b.begin(), ann7b.end(), [](const IndentEntry& indent) {
    return indent.className == "7B" && indent.resource == "ANN";
  });
  ASSERT_NE(preferred, ann7b.end());
  // Ann's preferred time for 7B becomes a constraint in the DAY/PERIOD expression form rather than
  // a placement.
  EXPECT_EQ(preferred->constraint, "(DAY equal to \"MONDAY\") and where (PERIOD equal to \"1\")");
  EXPECT_EQ(indentsOf(document, "LAB").at(0).constraint, "None");  // Monday 10:00 and Tuesday 08:00
}

TEST(FetImport, TheReportCountsWhatWasLeftOutByKind) {
  // droppedKinds maps each dropped kind's text to how often it occurred; the size check below
  // makes sure no kind beyond the eight listed was dropped.
  const auto dropped = readSmall().report.droppedKinds();
  const std::pair<const char*, int> expected[] = {
      {"Activity without a teacher or a fixed room", 1},
      {"ConstraintActivityPreferredRooms", 1},
      {"ConstraintMinDaysBetweenActivities (weight below hard)", 1},
      {"ConstraintRoomNotAvailableTimes of a room no lesson is fixed to", 1},
      {"ConstraintTeacherMaxDaysPerWeek (inactive)", 1},
      {"ConstraintTeacherMaxGapsPerWeek", 1},
      {"Inactive activity", 1},
      {"Preferred times that are not some hours on some days", 1},
  };
  EXPECT_EQ(dropped.size(), std::size(expected));
  for (const auto& [kind, count] : expected) {
    // ASSERT rather than EXPECT, so that at() below is never reached for a missing kind.
    ASSERT_TRUE(dropped.count(kind)) << kind;
    EXPECT_EQ(dropped.at(kind), count) << kind;
  }
}

// `count` more parts of activity 1 (three parts of Math for 8 with Ann).
std::string splitParts(int count) {
  std::string parts;
  // Every part carries Activity_Group_Id 1, joining activity 1's group; with count 10 the group
  // reaches 13 parts, one more than the 12 hours of a 3-day, 4-period week.
  for (int id = 100; id < 100 + count; ++id) {
    parts += "<Activity><Teacher>Ann</Teacher><Subject>Math</Subject><Students>8</Students><Duration>1</Duration><Id>" +
             std::to_string(id) + "</Id><Activity_Group_Id>1</Activity_Group_Id><Active>true</Active></Activity>";
  }
  return parts;
}

TEST(FetImport, BadInputIsRefusedNamingTheElement) {
  const std::string small = fixture::text("small.fet");
  struct Case {
    std::string text;
    std::string error;
  };
  // Each case changes one spot of the fixture text, and its error is the part of the refusal
  // message that must appear.
  const Case cases[] = {
      {"<fet", "The file is not XML"},
      {"<HighSchoolTimetableArchive/>", "The root element is <HighSchoolTimetableArchive>, not <fet>"},
      {fixture::replaced(small, "<Number_of_Days>3</Number_of_Days>", "<Number_of_Days>10</Number_of_Days>"),
       "The week has 10 days of 4 periods; a school's week holds at most 9 days of 12 periods."},
      {fixture::replaced(small, "<Number_of_Hours>4</Number_of_Hours>", "<Number_of_Hours>13</Number_of_Hours>"),
       "The week has 3 days of 13 periods"},
      {fixture::replaced(small, "<Teacher>Bob</Teacher><Subject>Art</Subject>", "<Teacher>Eve</Teacher><Subject>Art</Subject>"),
       "Activity 4 names teacher \"Eve\", which <Teachers_List> does not hold."},
      {fixture::replaced(small, "<Students>8</Students>", "<Students>9</Students>"),
       "Activity 1 names students \"9\", which <Students_List> does not hold."},
      {fixture::replaced(small, "<Day>Wed</Day><Hour>11:00</Hour>", "<Day>Sun</Day><Hour>11:00</Hour>"),
       "<ConstraintBreakTimes> names day \"Sun\", which <Days_List> does not hold."},
      // Numbers no reader should take as they come.
      {fixture::replaced(small, "<Weight_Percentage>100</Weight_Percentage>", "<Weight_Percentage>1e999</Weight_Percentage>"),
       "<ConstraintBasicCompulsoryTime>: <Weight_Percentage> holds \"1e999\", which is not a number from 0 to 100."},
      {fixture::replaced(small, "<Number_of_Days>3</Number_of_Days>", "<Number_of_Days>9223372036854775808</Number_of_Days>"),
       "<Days_List>: <Number_of_Days> holds \"9223372036854775808\", which is too large a number."},
      // An activity split into more parts than the week has hours.
      {fixture::replaced(small, "</Activities_List>", splitParts(10) + "</Activities_List>"),
       "Activity 1 is split into parts of more than the 12 hours of the week (13 parts)."},
      {fixture::replaced(small, "<Name>Ann</Name>", "<Name>A\x01nn</Name>"),
       "The text of <Name> in <Teacher>[1] in <Teachers_List>, line 28 holds the control character U+0001 (character 2)."},
  };
  for (const Case& c : cases) {
    // Only a part of the message is matched (see the find below), so a refusal may add context
    // such as the line number.
    auto imported = importFet(c.text, {"X"});
    ASSERT_FALSE(imported.ok()) << c.error;
    EXPECT_NE(imported.error().find(c.error), std::string::npos) << imported.error();
  }
}

TEST(FetImport, TheDocumentRoundTripsThroughTheExchangeFormat) {
  fixture::expectRoundTrip(readSmall().document);
}

// Written as a FET file and read back, a school keeps its lessons' blocks, spread, constraints,
// availability and limits: FET is given the problem Tavrel allocates.
TEST(FetExport, ReadingTheWrittenFileGivesTheSameLessons) {
  const SchoolDocument document = readSmall().document;
  // toFet gives the FET text together with a leftOut list of what it could not write.
  const FetExport written = toFet(document);
  auto again = importFet(written.text, {"AGAIN"});
  ASSERT_TRUE(again.ok()) << again.error();
  // The shape keeps subject, periods, cluster size, spread and constraint, leaving out the class
  // and resource names, and sorts the tuples so that the order of the indents in either document
  // does not matter.
  const auto shape = [](const SchoolDocument& school) {
    std::vector<std::tuple<std::string, int, int, bool, std::string>> result;
    for (const IndentEntry& indent : school.indents)
      result.emplace_back(indent.subject, indent.periods, indent.clusterSize, indent.onePerDay, indent.constraint);
    std::sort(result.begin(), result.end());
    return result;
  };
  EXPECT_EQ(shape(again->document), shape(document));
  EXPECT_EQ(again->document.notAvailable, document.notAvailable);
  EXPECT_EQ(named(again->document.resources, "BOB")->notAvailable, named(document.resources, "BOB")->notAvailable);
  EXPECT_EQ(named(again->document.resources, "ANN")->perDay, 3);
  EXPECT_EQ(named(again->document.resources, "ANN")->sequence, 2);
  EXPECT_EQ(named(again->document.classes, "7A1")->notAvailable, (std::vector<Slot>{{2, 4}, {3, 4}}));
  EXPECT_EQ(limitOf(again->document.subjectLimits, "8", "MATH"), 4);
  // The export may leave things out, but only when the first thing it names mentions a group.
  EXPECT_TRUE(written.leftOut.empty() || written.leftOut.front().find("group") != std::string::npos);
}

}  // namespace
}  // namespace tavrel::exchange
