#include "core/exchange/fet_export.h"

#include <algorithm>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "core/engine/placement_rules.h"
#include "core/setup/constraint_derivation.h"
#include "core/store/encoded_lists.h"
#include "core/util/unicode_text.h"

namespace tavrel::exchange {

namespace {

using Node = pugi::xml_node;

// Every text of the file passes here: a name kept before the text rules held (or written into the
// data set by another program) still makes a well-formed file, and a name reads the same at each
// place the file names it.
void add(Node parent, const char* name, const std::string& value) {
  parent.append_child(name).text().set(text::wellFormed(value, text::TextUse::Name).c_str());
}
void add(Node parent, const char* name, int value) { add(parent, name, std::to_string(value)); }

Node constraint(Node list, const char* kind) {
  Node node = list.append_child(kind);
  add(node, "Weight_Percentage", 100);
  return node;
}

void finishConstraint(Node node) {
  add(node, "Active", "true");
  add(node, "Comments", "");
}

class FetWriter {
 public:
  FetWriter(const SchoolDocument& document, bool clusterPermission)
      : document_(document), clusterPermission_(clusterPermission) {
    week_ = setup::constraintWeek(document.days * 100 + document.periodsPerDay, document.weekSetup);
  }

  FetExport write() {
    pugi::xml_document xml;
    Node declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    Node root = xml.append_child("fet");
    root.append_attribute("version") = "6.8.5";
    add(root, "Mode", "Official");
    add(root, "Institution_Name", document_.name);
    add(root, "Comments", "Written by Tavrel");
    writeWeek(root);
    for (const ClassEntry& cls : document_.classes) {
      membersOf_[cls.name] = cls.members.empty() ? std::vector{cls.name} : cls.members;
      classes_[cls.name] = &cls;
    }
    for (const ResourceEntry& resource : document_.resources) {
      membersOf_["\x01" + resource.name] = resource.members.empty() ? std::vector{resource.name} : resource.members;
      resources_[resource.name] = &resource;
    }
    Node subjects = root.append_child("Subjects_List");
    for (const SubjectEntry& subject : document_.subjects) add(subjects.append_child("Subject"), "Name", subject.name);
    Node tags = root.append_child("Activity_Tags_List");
    Node teachers = root.append_child("Teachers_List");
    for (const ResourceEntry& resource : document_.resources) {
      if (resource.members.empty()) add(teachers.append_child("Teacher"), "Name", resource.name);
    }
    Node students = root.append_child("Students_List");
    for (const ClassEntry& cls : document_.classes) {
      if (!cls.members.empty()) continue;
      Node year = students.append_child("Year");
      add(year, "Name", cls.name);
      add(year, "Number_of_Students", 0);
    }
    Node activities = root.append_child("Activities_List");
    root.append_child("Buildings_List");
    root.append_child("Rooms_List");
    Node time = root.append_child("Time_Constraints_List");
    finishConstraint(constraint(time, "ConstraintBasicCompulsoryTime"));
    writeActivities(activities, time, tags);
    writeAvailability(time);
    writeLimits(time);
    if (!clusterPermission_) writeAdjacency(time);
    Node space = root.append_child("Space_Constraints_List");
    finishConstraint(constraint(space, "ConstraintBasicCompulsorySpace"));
    std::ostringstream out;
    xml.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    for (std::string& line : leftOut_) line = text::wellFormed(line, text::TextUse::Name);
    return {out.str(), leftOut_};
  }

 private:
  const std::string& dayName(int day) const { return week_.dayNames[day - 1]; }

  void writeWeek(Node root) {
    Node days = root.append_child("Days_List");
    add(days, "Number_of_Days", document_.days);
    for (int day = 1; day <= document_.days; ++day) add(days.append_child("Day"), "Name", dayName(day));
    Node hours = root.append_child("Hours_List");
    add(hours, "Number_of_Hours", document_.periodsPerDay);
    for (int period = 1; period <= document_.periodsPerDay; ++period)
      add(hours.append_child("Hour"), "Name", std::to_string(period));
  }

  void slot(Node parent, const char* item, const char* dayTag, const char* hourTag, int day, int period) {
    Node node = parent.append_child(item);
    add(node, dayTag, dayName(day));
    add(node, hourTag, std::to_string(period));
  }

  // The slots an indent's constraint allows, or nothing when it has none (or one FET cannot be told).
  std::optional<std::vector<Slot>> constraintSlots(const IndentEntry& indent) {
    if (indent.constraint == "None" || indent.constraint.empty()) return std::nullopt;
    auto values = setup::deriveConstraint(indent.constraint, week_, indent.clusterSize);
    if (!values) {
      leftOut_.push_back("The constraint of " + indent.className + "/" + indent.resource + "/" + indent.subject +
                         " (" + values.error() + ")");
      return std::nullopt;
    }
    std::vector<Slot> slots;
    for (int day : store::listMembers(values->dayList))
      for (int period : store::listMembers(values->periodList)) slots.push_back({day, period});
    return slots;
  }

  // The cells where the indent's class or resource, when it is a group, is not available. A
  // group is no students year or teacher of the file, so its own availability holds only through
  // the slots its activities may take.
  std::vector<Slot> groupClosed(const IndentEntry& indent) const {
    std::vector<Slot> closed;
    if (auto cls = classes_.find(indent.className); cls != classes_.end() && !cls->second->members.empty())
      closed = cls->second->notAvailable;
    if (auto resource = resources_.find(indent.resource); resource != resources_.end() && !resource->second->members.empty())
      closed.insert(closed.end(), resource->second->notAvailable.begin(), resource->second->notAvailable.end());
    return closed;
  }

  // The slots each of an indent's activities may take (every hour of a block inside them, as in
  // FET's preferred time slots): its constraint's, less its groups' closed cells; nothing when the
  // whole week is open to it.
  std::optional<std::vector<Slot>> allowedSlots(const IndentEntry& indent) {
    std::optional<std::vector<Slot>> slots = constraintSlots(indent);
    const std::vector<Slot> closed = groupClosed(indent);
    if (closed.empty()) return slots;
    if (!slots) {
      slots.emplace();
      for (int day = 1; day <= document_.days; ++day)
        for (int period = 1; period <= document_.periodsPerDay; ++period) slots->push_back({day, period});
    }
    std::erase_if(*slots, [&](const Slot& s) { return std::find(closed.begin(), closed.end(), s) != closed.end(); });
    return slots;
  }

  // A tag of its own for a group class's subject under a per-day limit, unlike every tag the file
  // already holds: a member class may carry a limit of the same subject under the subject's name.
  std::string groupTag(const std::string& group, const std::string& subject) {
    std::string tag = group + "/" + subject;
    for (int n = 2; subjectTags_.count(tag) || std::count(groupTags_.begin(), groupTags_.end(), tag); ++n)
      tag = group + "/" + subject + " (" + std::to_string(n) + ")";
    groupTags_.push_back(tag);
    return tag;
  }

  void writeActivities(Node activities, Node time, Node tags) {
    // A class's limit counts its own activities of the subject under the subject's name. A group
    // class's limit counts the group's own activities under a tag only they carry, bounded for
    // each member: every one of them lists the member, so a member's count is the group's.
    std::set<std::pair<std::string, std::string>> limited;  // class, subject with a per-day limit below the day
    std::map<std::pair<std::string, std::string>, std::string> groupLimited;  // group class, subject: its tag
    for (const DayLimit& limit : document_.subjectLimits) {
      if (limit.perDay >= document_.periodsPerDay) continue;
      auto cls = classes_.find(limit.className);
      if (cls == classes_.end()) {
        leftOut_.push_back("The subject limit of " + limit.className + "/" + limit.item);
      } else if (cls->second->members.empty()) {
        limited.insert({limit.className, limit.item});
        subjectTags_.insert(limit.item);
      }
    }
    for (const DayLimit& limit : document_.subjectLimits) {
      auto cls = classes_.find(limit.className);
      if (limit.perDay >= document_.periodsPerDay || cls == classes_.end() || cls->second->members.empty()) continue;
      const std::pair<std::string, std::string> key{limit.className, limit.item};
      if (!groupLimited.count(key)) groupLimited[key] = groupTag(limit.className, limit.item);
    }
    for (const std::string& tag : subjectTags_) add(tags.append_child("Activity_Tag"), "Name", tag);
    for (const std::string& tag : groupTags_) add(tags.append_child("Activity_Tag"), "Name", tag);
    int id = 0;
    for (const IndentEntry& indent : document_.indents) {
      if (!indent.active) continue;
      const bool cluster = indent.clusterSize >= 2;
      const int length = cluster ? indent.clusterSize : 1;
      const int count = cluster ? indent.clustersPerWeek : indent.periods;
      const int first = id + 1;
      std::vector<int> ids;
      for (int part = 0; part < count; ++part) {
        Node activity = activities.append_child("Activity");
        for (const std::string& teacher : membersOf_.at("\x01" + indent.resource)) add(activity, "Teacher", teacher);
        add(activity, "Subject", indent.subject);
        if (limited.count({indent.className, indent.subject})) add(activity, "Activity_Tag", indent.subject);
        if (auto tag = groupLimited.find({indent.className, indent.subject}); tag != groupLimited.end())
          add(activity, "Activity_Tag", tag->second);
        for (const std::string& cls : membersOf_.at(indent.className)) add(activity, "Students", cls);
        add(activity, "Duration", length);
        add(activity, "Total_Duration", length * count);
        add(activity, "Id", ++id);
        add(activity, "Activity_Group_Id", count > 1 ? first : 0);
        add(activity, "Active", "true");
        add(activity, "Comments", "");
        ids.push_back(id);
      }
      written_.push_back({&indent, ids});
      if (indent.onePerDay && ids.size() > 1) {
        Node node = constraint(time, "ConstraintMinDaysBetweenActivities");
        add(node, "Consecutive_If_Same_Day", "true");
        add(node, "Number_of_Activities", static_cast<int>(ids.size()));
        for (int each : ids) add(node, "Activity_Id", each);
        add(node, "MinDays", 1);
        finishConstraint(node);
      }
      const std::optional<std::vector<Slot>> slots = allowedSlots(indent);
      if (!slots) continue;
      for (int each : ids) {
        Node node = constraint(time, "ConstraintActivityPreferredTimeSlots");
        add(node, "Activity_Id", each);
        add(node, "Number_of_Preferred_Time_Slots", static_cast<int>(slots->size()));
        for (const Slot& s : *slots) slot(node, "Preferred_Time_Slot", "Preferred_Day", "Preferred_Hour", s.day, s.period);
        finishConstraint(node);
      }
    }
    auto maxHoursDaily = [&](const DayLimit& limit, const std::string& students, const std::string& tag) {
      Node node = constraint(time, "ConstraintStudentsSetActivityTagMaxHoursDaily");
      add(node, "Maximum_Hours_Daily", limit.perDay);
      add(node, "Students", students);
      add(node, "Activity_Tag", tag);
      finishConstraint(node);
    };
    for (const DayLimit& limit : document_.subjectLimits) {
      if (limited.count({limit.className, limit.item})) maxHoursDaily(limit, limit.className, limit.item);
      if (limit.perDay >= document_.periodsPerDay) continue;
      if (auto tag = groupLimited.find({limit.className, limit.item}); tag != groupLimited.end()) {
        for (const std::string& member : membersOf_.at(limit.className)) maxHoursDaily(limit, member, tag->second);
      }
    }
    for (const DayLimit& limit : document_.resourceLimits) {
      if (limit.perDay < document_.periodsPerDay)
        leftOut_.push_back("The resource limit of " + limit.className + "/" + limit.item);
    }
  }

  void notAvailable(Node time, const char* kind, const char* ownerTag, const std::string& owner,
                    const std::vector<Slot>& slots) {
    if (slots.empty()) return;
    Node node = constraint(time, kind);
    add(node, ownerTag, owner);
    add(node, "Number_of_Not_Available_Times", static_cast<int>(slots.size()));
    for (const Slot& s : slots) slot(node, "Not_Available_Time", "Day", "Hour", s.day, s.period);
    finishConstraint(node);
  }

  void writeAvailability(Node time) {
    if (!document_.notAvailable.empty()) {
      Node node = constraint(time, "ConstraintBreakTimes");
      add(node, "Number_of_Break_Times", static_cast<int>(document_.notAvailable.size()));
      for (const Slot& s : document_.notAvailable) slot(node, "Break_Time", "Day", "Hour", s.day, s.period);
      finishConstraint(node);
    }
    // A group's availability is in its activities' preferred slots (`allowedSlots`).
    for (const ResourceEntry& resource : document_.resources) {
      if (resource.members.empty())
        notAvailable(time, "ConstraintTeacherNotAvailableTimes", "Teacher", resource.name, resource.notAvailable);
    }
    for (const ClassEntry& cls : document_.classes) {
      if (cls.members.empty())
        notAvailable(time, "ConstraintStudentsSetNotAvailableTimes", "Students", cls.name, cls.notAvailable);
    }
  }

  void writeLimits(Node time) {
    for (const ResourceEntry& resource : document_.resources) {
      if (!resource.members.empty()) continue;
      if (resource.perDay > 0 && resource.perDay < document_.periodsPerDay) {
        Node node = constraint(time, "ConstraintTeacherMaxHoursDaily");
        add(node, "Teacher_Name", resource.name);
        add(node, "Maximum_Hours_Daily", resource.perDay);
        finishConstraint(node);
      }
      if (resource.sequence > 0 && resource.sequence < document_.periodsPerDay) {
        Node node = constraint(time, "ConstraintTeacherMaxHoursContinuously");
        add(node, "Teacher_Name", resource.name);
        add(node, "Maximum_Hours_Continuously", resource.sequence);
        finishConstraint(node);
      }
      if (resource.perWeek > 0 && resource.perWeek < document_.days * document_.periodsPerDay)
        leftOut_.push_back("The per-week limit of " + resource.name);
    }
  }

  // The adjacency rule: a regular period of class C keeps every period of C's day whose subject is
  // the same as its own (`engine::sameSubject`: the same subject, its base name, or a variant of
  // the base) out of the periods right before and after it. The periods in C's day are those of
  // C's own indents and of the group classes C is a member of. Two blocks of clusters may stand
  // side by side, so a block is kept apart only from regular periods.
  //
  // Kept apart as FET's minimum gap of one hour between activities (on the same day), over sets
  // in which every two activities must be apart: a regular indent (all its periods) or a single
  // block, grown greedily from each pair the rule separates.
  void writeAdjacency(Node time) {
    struct Unit {
      const IndentEntry* indent;
      std::vector<int> ids;  // a regular indent's periods, or one block
      bool regular;
    };
    std::vector<Unit> units;
    for (const auto& [indent, ids] : written_) {
      if (indent->clusterSize >= 2) {
        for (int each : ids) units.push_back({indent, {each}, false});
      } else {
        units.push_back({indent, ids, true});
      }
    }
    auto rowsOf = [&](const IndentEntry& indent) {
      std::vector<std::string> rows{indent.className};
      if (auto found = classes_.find(indent.className); found != classes_.end())
        rows.insert(rows.end(), found->second->members.begin(), found->second->members.end());
      return rows;
    };
    // Whether placing a regular period of `placed` next to a period of `neighbour` breaks the rule.
    auto refused = [&](const IndentEntry& placed, const IndentEntry& neighbour) {
      const std::vector<std::string> rows = rowsOf(neighbour);
      if (std::find(rows.begin(), rows.end(), placed.className) == rows.end()) return false;
      const std::string_view base = engine::subjectBaseName(placed.subject);
      return placed.subject == neighbour.subject || engine::sameSubject(0, base, 1, neighbour.subject);
    };
    const std::size_t n = units.size();
    auto apart = [&](std::size_t a, std::size_t b) {
      if (a == b) return units[a].regular && units[a].ids.size() > 1;
      return (units[a].regular && refused(*units[a].indent, *units[b].indent)) ||
             (units[b].regular && refused(*units[b].indent, *units[a].indent));
    };
    // Only units that share a class row can be apart: candidates by row.
    std::map<std::string, std::vector<std::size_t>> byRow;
    for (std::size_t u = 0; u < n; ++u) {
      for (const std::string& row : rowsOf(*units[u].indent)) byRow[row].push_back(u);
    }
    std::set<std::pair<std::size_t, std::size_t>> covered;
    std::vector<std::vector<std::size_t>> sets;
    for (const auto& [row, members] : byRow) {
      for (std::size_t i = 0; i < members.size(); ++i) {
        for (std::size_t j = i; j < members.size(); ++j) {
          const std::size_t a = members[i], b = members[j];
          if (covered.count({a, b}) || !apart(a, b)) continue;
          std::vector<std::size_t> set{a};
          if (b != a) set.push_back(b);
          for (std::size_t c : members) {
            if (std::find(set.begin(), set.end(), c) != set.end()) continue;
            if (std::all_of(set.begin(), set.end(), [&](std::size_t m) { return apart(m, c); })) set.push_back(c);
          }
          for (std::size_t x : set) {
            for (std::size_t y : set) covered.insert({std::min(x, y), std::max(x, y)});
          }
          sets.push_back(std::move(set));
        }
      }
    }
    for (const std::vector<std::size_t>& set : sets) {
      std::vector<int> ids;
      for (std::size_t u : set) ids.insert(ids.end(), units[u].ids.begin(), units[u].ids.end());
      if (ids.size() < 2) continue;
      Node node = constraint(time, "ConstraintMinGapsBetweenActivities");
      add(node, "Number_of_Activities", static_cast<int>(ids.size()));
      for (int each : ids) add(node, "Activity_Id", each);
      add(node, "MinGaps", 1);
      finishConstraint(node);
    }
  }

  const SchoolDocument& document_;
  bool clusterPermission_ = false;
  std::vector<std::pair<const IndentEntry*, std::vector<int>>> written_;  // each active indent's activities
  setup::ConstraintWeek week_;
  std::map<std::string, std::vector<std::string>> membersOf_;  // classes by name, resources by "\x01" + name
  std::map<std::string, const ClassEntry*> classes_;
  std::map<std::string, const ResourceEntry*> resources_;
  std::set<std::string> subjectTags_;
  std::vector<std::string> groupTags_;  // in the order of the limits
  std::vector<std::string> leftOut_;
};

}  // namespace

FetExport toFet(const SchoolDocument& document, bool clusterPermission) {
  return FetWriter(document, clusterPermission).write();
}

}  // namespace tavrel::exchange
