/*
 * Reads one instance of an XHSTT archive into a Tavrel school document, together with a report of
 * how each part of the source was mapped, counted or dropped. importXhstt loads the XML, picks the
 * instance and runs XhsttReader, turning a SourceFault thrown while reading into an Error result.
 * The reader works in a fixed order: times first, because they fix the days and periods per day
 * that the DocumentBuilder is built with, then resources, events, constraints and finally indents.
 * Each stage fills id maps that later stages look up. Events sharing class, resource and subject
 * are merged into one lesson, which chooseSplit and relieveCrowdedDays cut into blocks before it
 * becomes indents.
 */
#include "core/exchange/xhstt_import.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <vector>

#include "core/exchange/document_builder.h"
#include "core/exchange/lesson_split.h"
#include "core/exchange/slot_constraint.h"
#include "core/exchange/xml_reading.h"
#include "core/util/unicode_text.h"

namespace tavrel::exchange {

namespace {

using Node = pugi::xml_node;

// Lower-cases each byte. The cast through unsigned char keeps bytes above 127, as in UTF-8 names,
// a valid argument to std::tolower.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// An absent attribute yields an empty string here, so a missing Id or Reference shows up as an
// empty id rather than a null.
std::string idOf(const Node& node) { return node.attribute("Id").value(); }
std::string referenceOf(const Node& node) { return node.attribute("Reference").value(); }

// Returns the mapped value for id, or faults with a message naming the referring node. Several
// callers use it only to check that a reference exists and discard the result.
template <class Map>
const typename Map::mapped_type& lookUp(const Map& map, const std::string& id, const Node& from, const char* what) {
  auto it = map.find(id);
  if (it == map.end())
    fault(describe(from) + " refers to " + what + " " + quoted(id) + ", which the instance does not define.");
  return it->second;
}

// day is the 1-based position of the time's Day group in declaration order. period counts that
// day's times in document order.
struct TimeSlot {
  int day = 0;
  int period = 0;
};

// isClass comes from the resource type's id and name. name is the one the builder returned when
// the resource was registered.
struct SourceResource {
  bool isClass = false;
  std::string name;  // the Tavrel name
};

// What the hard constraints ask of one event.
struct EventDemands {
  // Merged over every SplitEventsConstraint on the event: each minimum keeps the largest value
  // seen, and each maximum keeps the smallest nonzero value.
  SplitRule rule;
  bool hasRule = false;
  // Set when a whole-day spread allows at most one a day.
  bool spread = false;
  int perDay = 0;  // a spread of more than one a day
  // Preferred start times, by the length of the blocks they apply to (0: every block).
  std::map<int, SlotSet> preferredStarts;
};

// Starts as one event. In buildIndents it becomes the sum of the events that share class, resource
// and subject, with duration counted in periods.
struct Lesson {
  std::string className, resource, subject;
  int duration = 0;
  EventDemands demands;
};

// Single-use: read() walks the instance once and moves the report out, so a second call would find
// it emptied.
class XhsttReader {
 public:
  XhsttReader(const Node& instance, const XhsttOptions& options) : instance_(instance), options_(options) {}

  // The order matters: readTimes sets the week size that the builder needs, readResources fills
  // the resource map that events use, and constraints attach demands to events that already exist.
  ImportedSchool read() {
    readTimes();
    builder_.emplace(options_.school, static_cast<int>(dayIds_.size()), periodsPerDay_);
    readResources();
    readEvents();
    readConstraints();
    buildIndents();
    auto document = builder_->finish();
    // A builder error is raised as a fault so that importXhstt returns it like any other reading
    // fault.
    if (!document) fault(document.error());
    return {std::move(*document), std::move(report_)};
  }

 private:
  // ---- Times -------------------------------------------------------------------------------------
  void readTimes() {
    const Node times = instance_.child("Times");
    std::map<std::string, std::string> dayNames;
    for (const Node& group : times.child("TimeGroups").children()) {
      // Registers every group, even one with no times, so that lookUp finds groups that end up
      // empty.
      timeGroups_[idOf(group)];
      if (std::string(group.name()) == "Day") {
        dayIds_.push_back(idOf(group));
        dayNames[idOf(group)] = childText(group, "Name");
      }
    }
    std::map<std::string, int> periodsOfDay;
    for (const Node& time : times.children("Time")) {
      const Node day = time.child("Day");
      // Every time must belong to a day, because day and period are derived from that membership.
      if (!day) fault(describe(time) + " belongs to no <Day>: Tavrel needs the days of the week.");
      const std::string dayId = referenceOf(day);
      auto position = std::find(dayIds_.begin(), dayIds_.end(), dayId);
      if (position == dayIds_.end())
        fault(describe(time) + " refers to day " + quoted(dayId) + ", which the instance does not define.");
      // The Day group's declaration order sets its number; for example, the third <Day> declared
      // becomes day 3.
      const int dayNumber = static_cast<int>(position - dayIds_.begin()) + 1;
      // Periods are numbered by order of appearance within the day. The second <Time> naming a day
      // becomes period 2, whatever its name says.
      times_[idOf(time)] = {dayNumber, ++periodsOfDay[dayId]};
      // Lets a whole-day group resolve to its times, both in timesOf and in perDayMaximum's day
      // check.
      timeGroups_[dayId].insert(idOf(time));
      for (const Node& member : time.child("TimeGroups").children()) {
        // Only checks that the group is defined; .size() discards the result.
        lookUp(timeGroups_, referenceOf(member), time, "time group").size();
        timeGroups_[referenceOf(member)].insert(idOf(time));
      }
    }
    if (dayIds_.empty()) fault("<Times> declares no <Day>: Tavrel needs the days of the week.");
    // The first day sets the expected count. For example, Mon with 6 periods and Tue with 5 faults
    // with "(Mon 6, Tue 5)".
    periodsPerDay_ = periodsOfDay[dayIds_.front()];
    std::string counts;
    bool uneven = false;
    for (const std::string& day : dayIds_) {
      counts += (counts.empty() ? "" : ", ") + dayNames[day] + " " + std::to_string(periodsOfDay[day]);
      uneven = uneven || periodsOfDay[day] != periodsPerDay_;
    }
    if (uneven) fault("The days have different numbers of periods (" + counts + "); a school's days all have the same.");
    // The builder cannot take any week that checkWeek rejects, so its verdict on the dimensions
    // becomes a fault here.
    const Status week = checkWeek(static_cast<int>(dayIds_.size()), periodsPerDay_);
    if (!week) fault(week.error());
    std::string names;
    for (const std::string& day : dayIds_) names += (names.empty() ? "" : ", ") + dayNames[day];
    report_.mapped("Instance " + idOf(instance_) + ": " + std::to_string(dayIds_.size()) + " days of " +
                   std::to_string(periodsPerDay_) + " periods; days " + names + " → days 1 to " +
                   std::to_string(dayIds_.size()));
    // Whole-day groups are the only time groups that perDayMaximum accepts.
    dayGroupIds_.insert(dayIds_.begin(), dayIds_.end());
  }

  int weekPeriods() const { return static_cast<int>(dayIds_.size()) * periodsPerDay_; }

  Slot slotOf(const std::string& timeId, const Node& from) const {
    const TimeSlot& slot = lookUp(times_, timeId, from, "time");
    return {slot.day, slot.period};
  }

  // The times a constraint names, through time groups and single times.
  std::vector<std::string> timesOf(const Node& constraint) const {
    std::set<std::string> ids;
    for (const Node& group : constraint.child("TimeGroups").children("TimeGroup")) {
      const auto& members = lookUp(timeGroups_, referenceOf(group), constraint, "time group");
      ids.insert(members.begin(), members.end());
    }
    for (const Node& time : constraint.child("Times").children("Time")) {
      lookUp(times_, referenceOf(time), constraint, "time");
      ids.insert(referenceOf(time));
    }
    return {ids.begin(), ids.end()};
  }

  // ---- Resources ---------------------------------------------------------------------------------
  void readResources() {
    const Node resources = instance_.child("Resources");
    std::map<std::string, std::string> typeNames;
    for (const Node& type : resources.child("ResourceTypes").children("ResourceType"))
      typeNames[idOf(type)] = childText(type, "Name");
    for (const Node& group : resources.child("ResourceGroups").children("ResourceGroup")) {
      lookUp(typeNames, referenceOf(group.child("ResourceType")), group, "resource type");
      resourceGroups_[idOf(group)];
    }
    std::map<std::string, int> nameUses;
    // An empty name, or one shared by several resources, is replaced by the resource id. For
    // example, two teachers both named Smith keep their two ids apart.
    for (const Node& resource : resources.children("Resource")) ++nameUses[childText(resource, "Name")];
    std::map<std::string, std::pair<int, bool>> perType;
    for (const Node& resource : resources.children("Resource")) {
      const std::string typeId = referenceOf(resource.child("ResourceType"));
      const std::string& typeName = lookUp(typeNames, typeId, resource, "resource type");
      // A resource is a class when the lower-cased type id or type name contains "class" or
      // "student". A type named "Students" gives classes, while "Teachers" or "Rooms" give
      // resources.
      const std::string kind = lower(typeId + " " + typeName);
      const bool isClass = kind.find("class") != std::string::npos || kind.find("student") != std::string::npos;
      std::string name = childText(resource, "Name");
      if (name.empty() || nameUses[name] > 1) name = idOf(resource);
      // Registers the name with the builder and keeps the name the builder returns.
      sources_[idOf(resource)] = {isClass, isClass ? builder_->plainClass(name) : builder_->resource(name)};
      perType[typeName].first += 1;
      perType[typeName].second = isClass;
      for (const Node& group : resource.child("ResourceGroups").children("ResourceGroup")) {
        lookUp(resourceGroups_, referenceOf(group), resource, "resource group");
        // Group members are stored as source ids, not Tavrel names, so constraints can reach them
        // through sources_.
        resourceGroups_[referenceOf(group)].push_back(idOf(resource));
      }
    }
    for (const auto& [type, tally] : perType) {
      report_.mapped("Resource type " + type + ": " + std::to_string(tally.first) + " resources → " +
                     (tally.second ? "classes" : "resources"));
    }
  }

  // The resources a constraint applies to.
  std::vector<std::string> resourcesOf(const Node& constraint) const {
    std::set<std::string> ids;
    const Node appliesTo = constraint.child("AppliesTo");
    for (const Node& group : appliesTo.child("ResourceGroups").children("ResourceGroup")) {
      const auto& members = lookUp(resourceGroups_, referenceOf(group), constraint, "resource group");
      ids.insert(members.begin(), members.end());
    }
    for (const Node& resource : appliesTo.child("Resources").children("Resource")) {
      lookUp(sources_, referenceOf(resource), constraint, "resource");
      ids.insert(referenceOf(resource));
    }
    return {ids.begin(), ids.end()};
  }

  // ---- Events ------------------------------------------------------------------------------------
  void readEvents() {
    const Node events = instance_.child("Events");
    std::map<std::string, std::string> courseNames;
    // Every event group, Course or otherwise, is registered empty. Course names are kept so that
    // events of a course take the course name as their subject.
    for (const Node& group : events.child("EventGroups").children()) {
      eventGroups_[idOf(group)];
      if (std::string(group.name()) == "Course") courseNames[idOf(group)] = childText(group, "Name");
    }
    for (const Node& event : events.children("Event")) {
      const std::string id = idOf(event);
      // An event without a <Duration> lasts one period.
      const int duration = childNumber(event, "Duration", 1);
      if (duration < 1) fault(describe(event) + ": <Duration> must be at least 1.");
      // Refused here, before a lesson of that length is cut into blocks or made an indent.
      if (duration > weekPeriods())
        fault(describe(event) + ": <Duration> is " + std::to_string(duration) + "; the week cycle has " +
              std::to_string(weekPeriods()) + " periods.");
      // Subject name: the course name when the event has a course, otherwise the event's own name,
      // and the event id when both are empty.
      std::string subject = childText(event, "Name");
      if (const Node course = event.child("Course")) {
        subject = lookUp(courseNames, referenceOf(course), event, "course");
        // Listing the event under its course lets constraints that apply to the course's event
        // group reach it.
        eventGroups_[referenceOf(course)].push_back(id);
      }
      if (subject.empty()) subject = id;
      for (const Node& group : event.child("EventGroups").children("EventGroup")) {
        lookUp(eventGroups_, referenceOf(group), event, "event group");
        eventGroups_[referenceOf(group)].push_back(id);
      }
      if (event.child("Time")) report_.dropped("Time preassigned to an event");
      std::vector<std::string> classes, resources;
      for (const Node& resource : event.child("Resources").children("Resource")) {
        // A resource slot without a Reference is one the solver would fill. It cannot be mapped,
        // so only that slot is dropped.
        if (!resource.attribute("Reference")) {
          report_.dropped("Resource of an event left for the solver to assign");
          continue;
        }
        const SourceResource& source = lookUp(sources_, referenceOf(resource), event, "resource");
        (source.isClass ? classes : resources).push_back(source.name);
      }
      // Every event id is recorded, even for events dropped below, so that constraints naming them
      // still pass eventsOf's reference check.
      eventIds_.push_back(id);
      // A lesson needs at least one class and one teacher or room. Events lacking either are
      // reported and have no entry in events_.
      if (classes.empty() || resources.empty()) {
        report_.dropped(classes.empty() ? "Event without a class" : "Event without a teacher or room");
        continue;
      }
      Lesson& record = events_[id];
      // Several classes or resources on one event are combined by the builder; the report counts
      // these as group classes and group resources.
      record.className = builder_->classFor(classes);
      record.resource = builder_->resourceFor(resources);
      record.subject = builder_->subject(subject);
      record.duration = duration;
    }
  }

  // Validates every referenced event against all events, but returns only those that became
  // lessons, so constraints silently skip dropped events.
  std::vector<std::string> eventsOf(const Node& constraint) const {
    std::set<std::string> ids;
    const Node appliesTo = constraint.child("AppliesTo");
    for (const Node& group : appliesTo.child("EventGroups").children("EventGroup")) {
      const auto& members = lookUp(eventGroups_, referenceOf(group), constraint, "event group");
      ids.insert(members.begin(), members.end());
    }
    for (const Node& event : appliesTo.child("Events").children("Event")) {
      if (std::find(eventIds_.begin(), eventIds_.end(), referenceOf(event)) == eventIds_.end())
        fault(describe(constraint) + " refers to event " + quoted(referenceOf(event)) + ", which the instance does not define.");
      ids.insert(referenceOf(event));
    }
    std::vector<std::string> kept;
    for (const std::string& id : ids)
      if (events_.count(id)) kept.push_back(id);
    return kept;
  }

  // ---- Constraints -------------------------------------------------------------------------------
  bool isHard(const Node& constraint) const {
    // Hard when Required is "true", or when a weight threshold is set and the Weight reaches it.
    // For example, a threshold of 10 and Weight 20 count as hard.
    if (childText(constraint, "Required") == "true") return true;
    return options_.weightAsHard && childNumber(constraint, "Weight", 0) >= *options_.weightAsHard;
  }

  // The per-day maximum of a constraint whose time groups are all whole days, 0 otherwise.
  int perDayMaximum(const Node& constraint) const {
    // Returns 0 unless every referenced group is a whole day and there is at least one. Each
    // group's Maximum falls back to the constraint's Maximum, and the largest is kept, so day
    // groups with 2 and 3 give 3.
    int maximum = 0;
    const Node groups = constraint.child("TimeGroups");
    for (const Node& group : groups.children("TimeGroup")) {
      if (!dayGroupIds_.count(referenceOf(group))) return 0;
      lookUp(timeGroups_, referenceOf(group), constraint, "time group");
      maximum = std::max(maximum, childNumber(group, "Maximum", childNumber(constraint, "Maximum", 0)));
    }
    if (!groups.child("TimeGroup")) return 0;
    return maximum;
  }

  void readConstraints() {
    // Soft constraints are dropped before their kind is looked at. Kinds not handled below are
    // dropped by name.
    for (const Node& constraint : instance_.child("Constraints").children()) {
      const std::string kind = constraint.name();
      if (!isHard(constraint)) {
        report_.dropped(kind + " (soft)");
        continue;
      }
      if (kind == "AssignTimeConstraint") {
        // Only validates the events. The constraint needs no data because every period of an
        // active indent is allocated anyway.
        eventsOf(constraint);
        report_.counted("AssignTimeConstraint → every period of an active indent is allocated");
      } else if (kind == "AvoidClashesConstraint") {
        // Only validates the resources; clashes are ruled out by the timetable model itself.
        resourcesOf(constraint);
        report_.counted("AvoidClashesConstraint → built in: one lesson at a time per class and resource");
      } else if (kind == "AvoidUnavailableTimesConstraint") {
        readUnavailable(constraint);
      } else if (kind == "SplitEventsConstraint") {
        readSplit(constraint);
      } else if (kind == "SpreadEventsConstraint") {
        readSpread(constraint);
      } else if (kind == "PreferTimesConstraint") {
        readPreferredTimes(constraint);
      } else if (kind == "LimitBusyTimesConstraint") {
        readBusyLimit(constraint);
      } else {
        report_.dropped(kind);
      }
    }
  }

  // Marks each listed time unavailable for each listed class or resource. A resource group reaches
  // all of its members.
  void readUnavailable(const Node& constraint) {
    const std::vector<std::string> times = timesOf(constraint);
    for (const std::string& id : resourcesOf(constraint)) {
      const SourceResource& source = sources_.at(id);
      for (const std::string& time : times) {
        if (source.isClass) {
          builder_->classNotAvailable(source.name, slotOf(time, constraint));
        } else {
          builder_->resourceNotAvailable(source.name, slotOf(time, constraint));
        }
      }
    }
    report_.counted("AvoidUnavailableTimesConstraint → availability of the class or resource");
  }

  void readSplit(const Node& constraint) {
    for (const std::string& id : eventsOf(constraint)) {
      EventDemands& demands = events_[id].demands;
      demands.hasRule = true;
      // Tightest rule across constraints. MaximumDuration 4 followed by 3 keeps 3, while 0 means
      // no maximum and leaves the bound unchanged.
      demands.rule.minDuration = std::max(demands.rule.minDuration, childNumber(constraint, "MinimumDuration", 1));
      const int maxDuration = childNumber(constraint, "MaximumDuration", 0);
      if (maxDuration > 0)
        demands.rule.maxDuration = demands.rule.maxDuration ? std::min(demands.rule.maxDuration, maxDuration) : maxDuration;
      demands.rule.minAmount = std::max(demands.rule.minAmount, childNumber(constraint, "MinimumAmount", 1));
      const int maxAmount = childNumber(constraint, "MaximumAmount", 0);
      if (maxAmount > 0)
        demands.rule.maxAmount = demands.rule.maxAmount ? std::min(demands.rule.maxAmount, maxAmount) : maxAmount;
    }
    report_.counted("SplitEventsConstraint → the blocks of the indents (cluster size)");
  }

  void readSpread(const Node& constraint) {
    // Only spreads over whole days can be expressed.
    int maximum = perDayMaximum(constraint);
    if (maximum < 1) {
      report_.dropped("SpreadEventsConstraint over times other than whole days");
      return;
    }
    maximum = std::min(maximum, kMostPeriods);  // a day holds no more
    for (const std::string& id : eventsOf(constraint)) {
      EventDemands& demands = events_[id].demands;
      // A limit of one a day becomes the spread flag. A larger limit becomes perDay, keeping the
      // smallest limit seen across constraints.
      if (maximum == 1) {
        demands.spread = true;
      } else {
        demands.perDay = demands.perDay ? std::min(demands.perDay, maximum) : maximum;
      }
    }
    report_.counted(maximum == 1 ? "SpreadEventsConstraint (at most 1 a day) → one per day"
                                 : "SpreadEventsConstraint (at most n a day) → subject limit per day");
  }

  void readPreferredTimes(const Node& constraint) {
    // Preferred start slots. A Duration of 0 applies to blocks of every length.
    SlotSet starts;
    for (const std::string& time : timesOf(constraint)) {
      const Slot slot = slotOf(time, constraint);
      starts.insert({slot.day, slot.period});
    }
    const int length = childNumber(constraint, "Duration", 0);
    // A block longer than a day cannot start inside one, so such a preference is dropped.
    if (length < 0 || length > periodsPerDay_) {
      report_.dropped("PreferTimesConstraint for blocks longer than a day");
      return;
    }
    report_.counted(length > 0 ? "PreferTimesConstraint → allocation constraint of the blocks of its duration"
                               : "PreferTimesConstraint → allocation constraint");
    for (const std::string& id : eventsOf(constraint)) {
      auto& preferred = events_[id].demands.preferredStarts;
      auto known = preferred.find(length);
      // A second preference for the same length narrows the first. For example, {1.1, 1.2} and
      // {1.2, 2.1} leave {1.2}.
      if (known == preferred.end()) {
        preferred[length] = starts;
      } else {
        SlotSet both;
        std::set_intersection(known->second.begin(), known->second.end(), starts.begin(), starts.end(),
                              std::inserter(both, both.begin()));
        known->second = both;
      }
    }
  }

  // Only a teacher or room limit per whole day maps, onto the resource's per-day limit. A class on
  // the constraint is reported once per class.
  void readBusyLimit(const Node& constraint) {
    const int maximum = perDayMaximum(constraint);
    if (maximum < 1) {
      report_.dropped("LimitBusyTimesConstraint over times other than whole days");
      return;
    }
    for (const std::string& id : resourcesOf(constraint)) {
      const SourceResource& source = sources_.at(id);
      if (source.isClass) {
        report_.dropped("LimitBusyTimesConstraint on a class (classes have no per-day limit)");
      } else {
        builder_->resourcePerDay(source.name, maximum);
        report_.counted("LimitBusyTimesConstraint per day → resource's per-day limit");
      }
    }
  }

  // ---- Indents -----------------------------------------------------------------------------------
  void buildIndents() {
    // Events of the same class, resource and course are parts of one lesson.
    std::map<std::tuple<std::string, std::string, std::string>, Lesson> lessons;
    // Lessons are emitted in the order of their first event, not in the key order of the map.
    std::vector<std::tuple<std::string, std::string, std::string>> order;
    for (const std::string& id : eventIds_) {
      auto found = events_.find(id);
      if (found == events_.end()) continue;
      const Lesson& event = found->second;
      const auto key = std::make_tuple(event.className, event.resource, event.subject);
      // A lesson takes its demands from its first event. Later events add only their spread flag
      // and their duration.
      auto [it, fresh] = lessons.try_emplace(key);
      if (fresh) {
        order.push_back(key);
        it->second = {event.className, event.resource, event.subject, 0, event.demands};
      } else {
        it->second.demands.spread = it->second.demands.spread || event.demands.spread;
      }
      // Checked before adding. For example, 9 days of 5 periods gives 45, so events summing to 46
      // fault at the event that overflows.
      if (it->second.duration + event.duration > weekPeriods()) {
        fault("The events of class " + quoted(event.className) + ", resource " + quoted(event.resource) +
              " and course " + quoted(event.subject) + " last more than the " + std::to_string(weekPeriods()) +
              " periods of the week cycle (at <Event Id=" + quoted(id) + ">).");
      }
      it->second.duration += event.duration;
    }
    std::vector<Planned> plans;
    for (const auto& key : order) {
      const Lesson& lesson = lessons.at(key);
      // Days on which class and resource share an open period; chooseSplit uses this to judge
      // whether one block a day fits.
      const int open = builder_->sharedDays(lesson.className, lesson.resource);
      plans.push_back({&lesson, open, chooseSplit(lesson.duration, lesson.demands.rule, lesson.demands.spread, open)});
    }
    // May replace some choices with fewer, longer blocks before any indent is built.
    relieveCrowdedDays(plans);
    const int days = static_cast<int>(dayIds_.size());
    std::map<std::string, int> choices;
    int periods = 0;
    int indents = 0;
    for (const Planned& plan : plans) {
      const Lesson& lesson = *plan.lesson;
      const SplitChoice& choice = plan.choice;
      // The reasons text groups lessons with the same shape and reasons into one counted "Blocks:"
      // note.
      std::string why = lesson.demands.hasRule ? "hard split constraint" : "no hard split constraint";
      if (lesson.demands.spread) why += ", at most one block a day";
      if (!choice.keepsRule) why += "; no split keeps the rule";
      if (!choice.keepsSpread) why += "; too few days for one block a day";
      if (plan.relieved) why += "; fewer blocks, a day of its teacher or class being full";
      ++choices[describeShape(choice.parts) + (lesson.demands.spread && choice.keepsSpread ? " on distinct days" : "") +
                " (" + why + ")"];
      IndentEntry base;
      base.className = lesson.className;
      base.resource = lesson.resource;
      base.subject = lesson.subject;
      base.active = true;
      // Blocks are placed on distinct days only when the lesson asks for a spread and the split
      // keeps it.
      for (IndentEntry& indent : indentsForParts(choice.parts, lesson.demands.spread && choice.keepsSpread, days, base)) {
        // clusterSize below 2 means regular periods, so the preference is applied for blocks of
        // length 1.
        indent.constraint = constraintFor(lesson.demands, std::max(indent.clusterSize, 1));
        periods += indent.periods;
        ++indents;
        builder_->addIndent(std::move(indent));
      }
      // A limit of 0 means no subject limit is set.
      if (const int limit = spreadSubjectLimit(choice.parts, lesson.demands.spread && choice.keepsSpread))
        builder_->subjectLimit(lesson.className, lesson.subject, limit);
      // perDay counts blocks, so it is multiplied by the longest block length in parts. For
      // example, 2 a day with blocks of 3 periods gives a limit of 6.
      if (lesson.demands.perDay > 0)
        builder_->subjectLimit(lesson.className, lesson.subject, lesson.demands.perDay * choice.parts.rbegin()->first);
    }
    report_.mapped("Events: " + std::to_string(events_.size()) + " → " + std::to_string(plans.size()) +
                   " lessons (events of one class, resource and course) → " + std::to_string(indents) +
                   " active indents of " + std::to_string(periods) + " periods");
    report_.mapped("Courses (or event names) → " + std::to_string(builder_->document().subjects.size()) + " subjects");
    report_.mapped("Events of several classes → " + std::to_string(builder_->groupClasses()) +
                   " group classes; of several teachers or rooms → " + std::to_string(builder_->groupResources()) +
                   " group resources");
    for (const auto& [choice, count] : choices) report_.note("Blocks: " + std::to_string(count) + " lessons as " + choice);
  }

  // lesson points into buildIndents' lessons map, which outlives the plans.
  struct Planned {
    const Lesson* lesson;
    int openDays;  // the days its class and resource share an open period
    SplitChoice choice;
    bool relieved = false;
    bool stuck = false;  // cannot be cut into fewer blocks on distinct days
  };

  // A lesson spread over as many blocks as it has open days needs a period on each of them. When
  // on some day a teacher or a class has fewer open periods than such lessons, the largest of
  // them is cut into fewer blocks (longer ones), until no day is over-full or nothing changes.
  void relieveCrowdedDays(std::vector<Planned>& plans) const {
    const auto blocks = [](const SplitChoice& choice) {
      int count = 0;
      for (const auto& [length, number] : choice.parts) count += number;
      return count;
    };
    for (std::size_t round = 0; round < plans.size(); ++round) {
      // owner (class or resource, told apart by a leading mark) → per day, the lessons pinned to it
      std::map<std::string, std::vector<std::vector<Planned*>>> pinned;
      for (Planned& plan : plans) {
        const Lesson& lesson = *plan.lesson;
        // Pins only spread lessons that need a block on each of their open days.
        if (!lesson.demands.spread || !plan.choice.keepsSpread || blocks(plan.choice) < plan.openDays) continue;
        const std::vector<int> shared = builder_->openPeriods(lesson.className, lesson.resource);
        // The C or R prefix keeps a class and a resource with the same name apart.
        for (const std::string& owner : {"C" + lesson.className, "R" + lesson.resource}) {
          auto& days = pinned[owner];
          days.resize(shared.size());
          for (std::size_t day = 0; day < shared.size(); ++day)
            if (shared[day] > 0) days[day].push_back(&plan);
        }
      }
      Planned* relieve = nullptr;
      for (const auto& [owner, days] : pinned) {
        // Open periods of the owner alone; the empty name stands for no partner.
        const std::vector<int> open = owner[0] == 'C' ? builder_->openPeriods(owner.substr(1), "")
                                                      : builder_->openPeriods("", owner.substr(1));
        for (std::size_t day = 0; day < days.size() && !relieve; ++day) {
          // A day is over-full when more lessons are pinned to it than the owner has open periods,
          // for example 3 lessons and 2 periods.
          if (static_cast<int>(days[day].size()) <= open[day]) continue;
          for (Planned* plan : days[day]) {
            // On an over-full day, picks the longest lesson that still has more than one block and
            // is not stuck. Only the first owner in map order with such a day is considered in a
            // round.
            if (!plan->stuck && blocks(plan->choice) > 1 && (!relieve || plan->lesson->duration > relieve->lesson->duration)) relieve = plan;
          }
        }
        if (relieve) break;
      }
      if (!relieve) return;
      const Lesson& lesson = *relieve->lesson;
      // Tries one block fewer. The result is kept only if it still spreads and keeps the split
      // rule; otherwise the plan is marked stuck so later rounds pass it over.
      const SplitChoice fewer = chooseSplit(lesson.duration, lesson.demands.rule, true, blocks(relieve->choice) - 1);
      if (fewer.keepsSpread && fewer.keepsRule) {
        relieve->choice = fewer;
        relieve->relieved = true;
      } else {
        relieve->stuck = true;
      }
    }
  }

  // The allocation constraint of the blocks of one length.
  std::string constraintFor(const EventDemands& demands, int length) {
    // Intersects the slots covered by every preference that applies to this length, whether for
    // all lengths or exactly this one. If none applies, there is no constraint.
    std::optional<SlotSet> allowed;
    for (const auto& [appliesTo, starts] : demands.preferredStarts) {
      if (appliesTo != 0 && appliesTo != length) continue;
      const SlotSet covered = coveredSlots(starts, length, periodsPerDay_);
      if (!allowed) {
        allowed = covered;
      } else {
        SlotSet both;
        std::set_intersection(allowed->begin(), allowed->end(), covered.begin(), covered.end(),
                              std::inserter(both, both.begin()));
        allowed = both;
      }
    }
    if (!allowed) return "None";
    const auto text = constraintForSlots(*allowed, static_cast<int>(dayIds_.size()), periodsPerDay_, length);
    // When the slots cannot be written as a constraint, the preference is reported as dropped and
    // the blocks stay unconstrained.
    if (!text) {
      report_.dropped("PreferTimesConstraint whose times are not some periods on some days");
      return "None";
    }
    return *text;
  }

  const Node instance_;
  // Held by reference; importXhstt keeps the options alive for the whole read.
  const XhsttOptions& options_;
  MappingReport report_;
  // Empty until readTimes has fixed the week size.
  std::optional<DocumentBuilder> builder_;
  std::vector<std::string> dayIds_;
  std::set<std::string> dayGroupIds_;
  int periodsPerDay_ = 0;
  std::map<std::string, TimeSlot> times_;
  std::map<std::string, std::set<std::string>> timeGroups_;
  std::map<std::string, SourceResource> sources_;
  std::map<std::string, std::vector<std::string>> resourceGroups_;
  std::map<std::string, std::vector<std::string>> eventGroups_;
  // Every event in document order, including dropped ones; events_ holds only events that became
  // lessons.
  std::vector<std::string> eventIds_;
  std::map<std::string, Lesson> events_;
};

}  // namespace

Result<ImportedSchool> importXhstt(const std::string& text, const XhsttOptions& options) {
  pugi::xml_document document;
  // Fails unless the text parses with the expected root element.
  if (Status loaded = loadXml(document, text, "HighSchoolTimetableArchive", "an XHSTT file"); !loaded)
    return Error{loaded.error()};
  const Node instances = document.document_element().child("Instances");
  Node chosen;
  std::string ids;
  for (const Node& instance : instances.children("Instance")) {
    ids += (ids.empty() ? "" : ", ") + idOf(instance);
    // Takes the first instance when no id is asked for, otherwise the first whose id matches. ids
    // collects every instance id for the error message.
    if (!chosen && (options.instance.empty() || idOf(instance) == options.instance)) chosen = instance;
  }
  if (ids.empty()) return Error{"The archive holds no <Instance>."};
  if (!chosen) return Error{"The archive has no instance " + quoted(options.instance) + "; it holds " + text::shownValue(ids, 200) + "."};
  // A SourceFault thrown while reading becomes an Error result.
  try {
    return XhsttReader(chosen, options).read();
  } catch (const SourceFault& problem) {
    return Error{problem.message};
  }
}

}  // namespace tavrel::exchange
