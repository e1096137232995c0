#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/exchange/fet_export.h"

namespace tavrel::exchange {
namespace {

using Pairs = std::set<std::pair<int, int>>;

IndentEntry regular(std::string cls, std::string subject, std::string resource, int periods) {
  IndentEntry indent;
  indent.className = std::move(cls);
  indent.subject = std::move(subject);
  indent.resource = std::move(resource);
  indent.periods = periods;
  indent.active = true;
  return indent;
}

IndentEntry cluster(std::string cls, std::string subject, std::string resource, int size, int blocks) {
  IndentEntry indent = regular(std::move(cls), std::move(subject), std::move(resource), size * blocks);
  indent.clusterSize = size;
  indent.clustersPerWeek = blocks;
  return indent;
}

// A class 7A with a subject, its variants and a cluster of a variant; a group class over 7A and 7B;
// another class with the same subject; an unrelated subject. The activities are numbered in the
// order of the indents, one per period or block.
SchoolDocument school() {
  SchoolDocument document;
  document.name = "ADJACENT";
  document.days = 5;
  document.periodsPerDay = 6;
  for (const char* name : {"MATHS", "MATHS(*A)", "MATHS(*B)", "ART"}) document.subjects.push_back({name, ""});
  document.classes = {{"7A", {}, {}, ""}, {"7B", {}, {}, ""}, {"G7", {"7A", "7B"}, {}, ""}, {"8A", {}, {}, ""}};
  document.resources = {{"ANN", {}, false, 6, 30, 6, {}, ""}, {"BOB", {}, false, 6, 30, 6, {}, ""}};
  document.indents = {
      regular("7A", "MATHS(*A)", "ANN", 2),   // 1, 2
      regular("7A", "MATHS", "BOB", 1),       // 3
      cluster("7A", "MATHS(*B)", "ANN", 2, 2),  // 4, 5
      regular("7A", "ART", "BOB", 2),         // 6, 7
      regular("G7", "MATHS", "ANN", 1),       // 8
      regular("8A", "MATHS", "BOB", 2),       // 9, 10
      cluster("7B", "ART", "ANN", 2, 1),      // 11
  };
  return document;
}

// Every pair of activities some minimum-gap constraint keeps apart; each such constraint asks for
// one hour at 100 %.
Pairs keptApart(const std::string& fet) {
  pugi::xml_document xml;
  EXPECT_TRUE(xml.load_string(fet.c_str()));
  Pairs pairs;
  for (pugi::xml_node node : xml.child("fet").child("Time_Constraints_List").children("ConstraintMinGapsBetweenActivities")) {
    EXPECT_EQ(node.child("Weight_Percentage").text().as_int(), 100);
    EXPECT_EQ(node.child("MinGaps").text().as_int(), 1);
    std::vector<int> ids;
    for (pugi::xml_node id : node.children("Activity_Id")) ids.push_back(id.text().as_int());
    EXPECT_EQ(node.child("Number_of_Activities").text().as_int(), static_cast<int>(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i) {
      for (std::size_t j = i + 1; j < ids.size(); ++j) pairs.insert({std::min(ids[i], ids[j]), std::max(ids[i], ids[j])});
    }
  }
  return pairs;
}

// The adjacency rule as FET's minimum gaps: a regular period is kept apart from every period of the
// same subject, its base name or a variant of the base in its class's day (a group class's periods
// are in its members' days); two cluster blocks are not, nor periods of other subjects or classes.
TEST(FetExport, TheAdjacencyRuleKeepsTheSameSubjectApartUnlessClustersArePermitted) {
  const Pairs expected{
      {1, 2}, {1, 3}, {2, 3},                  // MATHS(*A) with itself and with MATHS
      {1, 4}, {1, 5}, {2, 4}, {2, 5}, {3, 4}, {3, 5},  // the regular ones with the MATHS(*B) blocks
      {6, 7},                                  // ART with itself
      {1, 8}, {2, 8}, {3, 8},                  // the group's MATHS stands in 7A's day
      {9, 10},                                 // 8A's MATHS with itself
  };
  EXPECT_EQ(keptApart(toFet(school()).text), expected);
  EXPECT_TRUE(keptApart(toFet(school(), true).text).empty());
}

using Slots = std::set<std::pair<std::string, int>>;  // day name, hour

// The week of three days of four periods, less some cells.
Slots weekLess(const Slots& closed, const std::vector<std::string>& days = {"MONDAY", "TUESDAY", "WEDNESDAY"},
               const std::vector<int>& hours = {1, 2, 3, 4}) {
  Slots slots;
  for (const std::string& day : days) {
    for (int hour : hours) {
      if (!closed.count({day, hour})) slots.insert({day, hour});
    }
  }
  return slots;
}

// A group class G over 7A and 7B, closed on Monday 1 and Tuesday 4, with a limit of two MATHS a day
// (and one of ART no tighter than the day); 7A with its own limit of one MATHS a day; a group
// resource PAIR over ANN and BOB, closed on Wednesday 1 and Monday 2. Activities are numbered in
// the order of the indents.
SchoolDocument groups() {
  SchoolDocument document;
  document.name = "GROUPS";
  document.days = 3;
  document.periodsPerDay = 4;
  for (const char* name : {"MATHS", "ART"}) document.subjects.push_back({name, ""});
  document.classes = {{"7A", {}, {}, ""}, {"7B", {}, {}, ""}, {"G", {"7A", "7B"}, {{1, 1}, {2, 4}}, ""}};
  document.resources = {{"ANN", {}, false, 4, 0, 4, {}, ""},
                        {"BOB", {}, false, 4, 0, 4, {}, ""},
                        {"PAIR", {"ANN", "BOB"}, false, 0, 0, 0, {{3, 1}, {1, 2}}, ""}};
  document.subjectLimits = {{"G", "MATHS", 2}, {"7A", "MATHS", 1}, {"G", "ART", 4}};
  IndentEntry block = cluster("G", "MATHS", "PAIR", 2, 1);
  block.constraint = "(DAY in the list \"MONDAY\",\"TUESDAY\")";
  IndentEntry early = regular("7A", "MATHS", "BOB", 1);
  early.constraint = "(PERIOD in the list \"1\",\"2\")";
  document.indents = {
      regular("G", "MATHS", "ANN", 2),  // 1, 2
      block,                            // 3
      regular("7A", "ART", "PAIR", 1),  // 4
      early,                            // 5
      regular("G", "ART", "ANN", 1),    // 6
      regular("7B", "MATHS", "ANN", 1),  // 7
  };
  return document;
}

struct Written {
  std::map<int, std::set<std::string>> tags;  // by activity
  std::map<int, Slots> preferred;             // by activity, for those that have preferred slots
  std::set<std::string> declaredTags;
  std::set<std::tuple<std::string, std::string, int>> tagLimits;  // students, tag, hours a day
};

Written read(const std::string& fet) {
  pugi::xml_document xml;
  EXPECT_TRUE(xml.load_string(fet.c_str()));
  const pugi::xml_node root = xml.child("fet");
  Written written;
  for (pugi::xml_node tag : root.child("Activity_Tags_List").children("Activity_Tag"))
    EXPECT_TRUE(written.declaredTags.insert(tag.child_value("Name")).second) << tag.child_value("Name");
  for (pugi::xml_node activity : root.child("Activities_List").children("Activity")) {
    std::set<std::string>& tags = written.tags[activity.child("Id").text().as_int()];
    for (pugi::xml_node tag : activity.children("Activity_Tag")) tags.insert(tag.text().get());
  }
  const pugi::xml_node time = root.child("Time_Constraints_List");
  for (pugi::xml_node node : time.children("ConstraintActivityPreferredTimeSlots")) {
    const int id = node.child("Activity_Id").text().as_int();
    EXPECT_FALSE(written.preferred.count(id)) << "activity " << id << " has two preferred-slot constraints";
    Slots& slots = written.preferred[id];
    for (pugi::xml_node s : node.children("Preferred_Time_Slot"))
      slots.insert({s.child_value("Preferred_Day"), s.child("Preferred_Hour").text().as_int()});
    EXPECT_EQ(node.child("Number_of_Preferred_Time_Slots").text().as_int(), static_cast<int>(slots.size()));
  }
  for (pugi::xml_node node : time.children("ConstraintStudentsSetActivityTagMaxHoursDaily"))
    written.tagLimits.insert({node.child_value("Students"), node.child_value("Activity_Tag"),
                              node.child("Maximum_Hours_Daily").text().as_int()});
  return written;
}

// A group class's or group resource's closed cells leave its activities' preferred slots (merged
// with the indent's own constraint); a group class's subject limit tags the group's activities of the
// subject alone and bounds each member by that tag, apart from a member's own limit of the subject.
TEST(FetExport, GroupAvailabilityAndSubjectLimitsAreWrittenExactly) {
  const FetExport exported = toFet(groups());
  EXPECT_EQ(exported.leftOut, std::vector<std::string>{});
  const Written written = read(exported.text);

  const Slots groupClosed{{"MONDAY", 1}, {"TUESDAY", 4}};
  const Slots pairClosed{{"WEDNESDAY", 1}, {"MONDAY", 2}};
  Slots bothClosed = groupClosed;
  bothClosed.insert(pairClosed.begin(), pairClosed.end());
  struct Case {
    int id;
    std::optional<Slots> preferred;
    std::set<std::string> tags;
  };
  const Case cases[] = {
      {1, weekLess(groupClosed), {"G/MATHS"}},
      {2, weekLess(groupClosed), {"G/MATHS"}},
      {3, weekLess(bothClosed, {"MONDAY", "TUESDAY"}), {"G/MATHS"}},  // within its constraint's days
      {4, weekLess(pairClosed), {}},
      {5, weekLess({}, {"MONDAY", "TUESDAY", "WEDNESDAY"}, {1, 2}), {"MATHS"}},  // its constraint alone
      {6, weekLess(groupClosed), {}},  // G's ART limit is no tighter than the day
      {7, std::nullopt, {}},           // a member's own activity: open all week, no group tag
  };
  ASSERT_EQ(written.tags.size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE("activity " + std::to_string(c.id));
    const auto preferred = written.preferred.find(c.id);
    EXPECT_EQ(preferred != written.preferred.end(), c.preferred.has_value());
    if (c.preferred && preferred != written.preferred.end()) {
      EXPECT_EQ(preferred->second, *c.preferred);
    }
    EXPECT_EQ(written.tags.at(c.id), c.tags);
  }
  EXPECT_EQ(written.declaredTags, (std::set<std::string>{"MATHS", "G/MATHS"}));
  EXPECT_EQ(written.tagLimits, (std::set<std::tuple<std::string, std::string, int>>{
                                   {"7A", "MATHS", 1}, {"7A", "G/MATHS", 2}, {"7B", "G/MATHS", 2}}));
}

// A group's tag never takes a name the file already gives another tag, which would merge two counts.
TEST(FetExport, AGroupTagStaysApartFromASubjectTagOfTheSameName) {
  SchoolDocument document = groups();
  document.subjects.push_back({"G/MATHS", ""});
  document.subjectLimits.push_back({"7B", "G/MATHS", 1});
  document.indents.push_back(regular("7B", "G/MATHS", "BOB", 1));  // 8
  const Written written = read(toFet(document).text);
  EXPECT_EQ(written.declaredTags, (std::set<std::string>{"MATHS", "G/MATHS", "G/MATHS (2)"}));
  EXPECT_EQ(written.tags.at(1), std::set<std::string>{"G/MATHS (2)"});
  EXPECT_EQ(written.tags.at(8), std::set<std::string>{"G/MATHS"});
  EXPECT_TRUE(written.tagLimits.count({"7B", "G/MATHS (2)", 2}));
  EXPECT_TRUE(written.tagLimits.count({"7B", "G/MATHS", 1}));
}

}  // namespace
}  // namespace tavrel::exchange
