#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <set>
#include <utility>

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

}  // namespace
}  // namespace tavrel::exchange
