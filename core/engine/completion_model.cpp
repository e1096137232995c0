#include "core/engine/completion_model.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/engine/checks.h"
#include "core/engine/parameters.h"

namespace tavrel::engine {

namespace {

bool listed(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The shortest run of busy periods the continuity rule refuses for `limit`: the length of the
// windows that may not be busy throughout.
int refusedRun(int limit) {
  auto busy = [](int) { return PeriodUse::Busy; };
  int run = 1;
  while (run <= kPeriods && continuityAllows(1, run, limit, busy).passes) ++run;
  return run;
}

}  // namespace

CompletionModel::CompletionModel(SatSolver& solver, const WorkingSet& set, const PlacementRules& rules,
                                 const ItemFacts& facts,
                                 const std::map<int, std::vector<std::pair<int, int>>>& held,
                                 RuleLiterals ruleLiterals)
    : solver_(solver), ruleLiterals_(ruleLiterals), set_(set), rules_(rules), facts_(facts) {
  for (int serial : set.batchOrder()) {
    const store::TAlloc& row = set.indentRow(serial);
    ModelIndent indent;
    indent.serial = serial;
    indent.hand = set.prepare(allocationParameters(row, row.ANOOFLEC, kReattempt));
    indent.periods = std::max(0, row.ANOOFLEC);
    indent.blocks = indent.periods / indent.hand.blockSize;
    addPlaces(indent);
    if (auto found = held.find(serial); found != held.end()) {
      for (const auto& [day, start] : found->second) {
        for (const Placement& place : indent.places) {
          if (place.day == day && place.start == start) indent.held.push_back(place.literal);
        }
      }
    }
    const int size = indent.hand.blockSize;
    const auto rows = rowsOf(indent);
    for (const Placement& place : indent.places) {
      for (int q = place.start; q < place.start + size; ++q) {
        for (const auto& [side, code] : rows) cellsOf(side, code, place.day, q).push_back(place.literal);
      }
    }
    auto keepLimit = [](std::map<int, int>& limits, int code, int limit) { limits.emplace(code, limit); };
    keepLimit(resourceDayLimits_, indent.hand.resource, indent.hand.resourceDayLimit);
    keepLimit(continuityLimits_, indent.hand.resource, indent.hand.continuityLimit);
    for (std::size_t m = 0; m < indent.hand.resourceMembers.size(); ++m) {
      keepLimit(resourceDayLimits_, indent.hand.resourceMembers[m], indent.hand.memberDayLimits[m]);
      keepLimit(continuityLimits_, indent.hand.resourceMembers[m], indent.hand.memberContinuityLimits[m]);
    }
    indents_.push_back(std::move(indent));
  }
  for (ModelIndent& indent : indents_) addCounts(indent);
  addRows();
  addDayLimits();
  addResourceRules();
  addAdjacency();
  addFullRows();
}

int CompletionModel::group(RuleKind kind, RowSide side, int code, int other) {
  const auto key = std::make_tuple(kind, side, code, other);
  if (auto found = groupIndex_.find(key); found != groupIndex_.end()) return groups_[found->second].literal;
  // A rule that always holds: 0, which the solver's clauses drop as a false literal.
  const int literal = ruleLiterals_ == RuleLiterals::Fixed ? 0 : solver_.newVariable();
  groupIndex_[key] = groups_.size();
  if (literal != 0) groupByLiteral_[literal] = groups_.size();
  groups_.push_back(RuleGroup{kind, side, code, other, literal});
  return literal;
}

const RuleGroup* CompletionModel::groupOf(int literal) const {
  auto found = groupByLiteral_.find(literal);
  return found == groupByLiteral_.end() ? nullptr : &groups_[found->second];
}

std::vector<std::pair<RowSide, int>> CompletionModel::rowsOf(const ModelIndent& indent) const {
  std::vector<std::pair<RowSide, int>> rows{{RowSide::Class, indent.hand.cls}};
  for (int member : indent.hand.classMembers) rows.emplace_back(RowSide::Class, member);
  rows.emplace_back(RowSide::Resource, indent.hand.resource);
  for (int member : indent.hand.resourceMembers) rows.emplace_back(RowSide::Resource, member);
  return rows;
}

std::vector<int>& CompletionModel::cellsOf(RowSide side, int code, int day, int period) {
  auto& row = cells_[{side, code}];
  if (row.empty()) row.resize(kSlotsPerOwner);
  return row[static_cast<std::size_t>(slotOf(day, period))];
}

// Every block start of the school's week where the block fits in the day; the rules that forbid a
// place tie its literal to false through their groups (in a model whose rules may be left out).
void CompletionModel::addPlaces(ModelIndent& indent) {
  const IndentInHand& hand = indent.hand;
  if (indent.blocks == 0) return;
  // A group without members can never be placed (`clsavail`, `tchavail`).
  if ((hand.classIsGroup && hand.classMembers.empty()) || (hand.resourceIsGroup && hand.resourceMembers.empty()))
    return;
  const int size = hand.blockSize;
  const int days = set_.dimensions().days;
  const int periods = set_.dimensions().periods;
  std::vector<int> classRows{hand.cls}, resourceRows{hand.resource};
  classRows.insert(classRows.end(), hand.classMembers.begin(), hand.classMembers.end());
  resourceRows.insert(resourceRows.end(), hand.resourceMembers.begin(), hand.resourceMembers.end());
  std::vector<int> forbidding;
  for (int day = 1; day <= days; ++day) {
    for (int start = 1; start + size - 1 <= periods; ++start) {
      forbidding.clear();
      bool inLists = listed(hand.days, day);
      for (int q = start; q < start + size; ++q) inLists = inLists && listed(hand.periods, q);
      if (!inLists) forbidding.push_back(group(RuleKind::Constraint, RowSide::Class, indent.serial));
      if (size >= 2 && hand.noRecess && blockSpansRecess(start, size, rules_.recessAfter)) {
        forbidding.push_back(group(RuleKind::Recess, RowSide::Class, indent.serial));
      }
      for (int q = start; q < start + size; ++q) {
        if (facts_.schoolClosed[static_cast<std::size_t>(slotOf(day, q))])
          forbidding.push_back(group(RuleKind::Availability, RowSide::Class, 0));
        for (int row : classRows) {
          if (set_.classPartner(row, day, q) != kFree)
            forbidding.push_back(group(RuleKind::Availability, RowSide::Class, row));
        }
        for (int row : resourceRows) {
          if (set_.resourcePartner(row, day, q) != kFree)
            forbidding.push_back(group(RuleKind::Availability, RowSide::Resource, row));
        }
      }
      // Where the rules always hold, a forbidden place would be a variable tied to false: left
      // out, it takes no part in any count or row of the model.
      if (ruleLiterals_ == RuleLiterals::Fixed && !forbidding.empty()) continue;
      const int literal = solver_.newVariable();
      std::sort(forbidding.begin(), forbidding.end());
      forbidding.erase(std::unique(forbidding.begin(), forbidding.end()), forbidding.end());
      for (int rule : forbidding) solver_.addClause({-rule, -literal});
      indent.places.push_back(Placement{day, start, literal, !forbidding.empty()});
    }
  }
}

// An indent holds at most the blocks it asks for; `atLeast` lets the search ask for a number.
void CompletionModel::addCounts(ModelIndent& indent) {
  std::vector<int> literals;
  for (const Placement& place : indent.places) literals.push_back(place.literal);
  if (indent.blocks > 1 && oneBlockADay(indent)) literals = daysTaken(indent);
  if (indent.blocks == 1 && literals.size() > 1) {
    // One block: "it holds one" is one of its places; no counter needed.
    indent.atLeast = {oneOf(literals)};
    return;
  }
  indent.atLeast = solver_.countUpTo(literals, indent.blocks + 1, true);
  if (static_cast<int>(indent.atLeast.size()) > indent.blocks) {
    solver_.addClause({-indent.atLeast[static_cast<std::size_t>(indent.blocks)]});
    indent.atLeast.resize(static_cast<std::size_t>(indent.blocks));
  }
  // Fewer places than blocks: asking for more blocks than places asks for a literal never true.
  while (static_cast<int>(indent.atLeast.size()) < indent.blocks) {
    if (never_ == 0) {
      never_ = solver_.newVariable();
      solver_.addClause({-never_});
    }
    indent.atLeast.push_back(never_);
  }
}

// Whether the class's per-day limit of the subject (or of the resource) leaves the indent room for
// one block a day at most. Only where the rules always hold: with the limit left out while
// explaining, the indent may take two places in a day, and a count of days would no longer count
// its blocks.
bool CompletionModel::oneBlockADay(const ModelIndent& indent) const {
  const IndentInHand& hand = indent.hand;
  auto oneBlock = [&](bool on, const std::optional<int>& limit) { return on && limit && *limit / hand.blockSize == 1; };
  return ruleLiterals_ == RuleLiterals::Fixed &&
         (oneBlock(rules_.subjectPerDay, hand.subjectDayLimit) ||
          oneBlock(rules_.resourcePerClassDay, hand.resourceClassDayLimit));
}

// For an indent of one block a day: a literal per day of its places, true when it takes the day,
// with at most one place a day. Its blocks are then the days it takes, and its count runs over a
// handful of day literals instead of every place of the week, a much smaller counter that the
// solver settles far faster on schools of many such indents.
std::vector<int> CompletionModel::daysTaken(const ModelIndent& indent) {
  std::vector<int> days;
  std::vector<int> onDay;
  for (std::size_t at = 0; at < indent.places.size();) {
    onDay.clear();
    const int day = indent.places[at].day;
    for (; at < indent.places.size() && indent.places[at].day == day; ++at) onDay.push_back(indent.places[at].literal);
    days.push_back(oneOf(onDay));
  }
  return days;
}

// At most one of `literals` is true; the answer is true exactly when one is.
int CompletionModel::oneOf(std::span<const int> literals) {
  if (literals.size() == 1) return literals.front();
  solver_.atMostOne(literals);
  const int any = solver_.newVariable();
  std::vector<int> clause{-any};
  for (int literal : literals) {
    solver_.addClause({-literal, any});
    clause.push_back(literal);
  }
  solver_.addClause(clause);
  return any;
}

void CompletionModel::addRows() {
  for (const auto& [row, cells] : cells_) {
    // The row's group only when some cell can clash at all.
    const bool clashes = std::any_of(cells.begin(), cells.end(), [](const auto& cell) { return cell.size() >= 2; });
    if (!clashes) continue;
    const int rule = group(RuleKind::Clash, row.first, row.second);
    for (const std::vector<int>& cell : cells) solver_.atMostOne(cell, rule);
  }
}

// The class's per-day limits of a subject and of a resource, over the periods of its indents of
// that subject (resource) on each day; a block counts with all its periods.
void CompletionModel::addDayLimits() {
  struct Limited {
    int limit = 0;
    std::array<std::array<std::vector<int>, kPeriods>, kDays> cells;  // the literals that fill each cell
  };
  std::map<std::pair<int, int>, Limited> subjects, resources;
  for (const ModelIndent& indent : indents_) {
    const IndentInHand& hand = indent.hand;
    auto collect = [&](std::map<std::pair<int, int>, Limited>& into, int code, const std::optional<int>& limit) {
      if (!limit) return;
      Limited& limited = into[{hand.cls, code}];
      limited.limit = *limit;
      for (const Placement& place : indent.places) {
        for (int q = place.start; q < place.start + hand.blockSize; ++q) {
          limited.cells[static_cast<std::size_t>(place.day - 1)][static_cast<std::size_t>(q - 1)].push_back(place.literal);
        }
      }
    };
    if (rules_.subjectPerDay) collect(subjects, hand.subject, hand.subjectDayLimit);
    if (rules_.resourcePerClassDay) collect(resources, hand.resource, hand.resourceClassDayLimit);
  }
  auto limitEach = [&](const std::map<std::pair<int, int>, Limited>& limits, RuleKind kind) {
    for (const auto& [key, limited] : limits) {
      const int limit = std::max(0, limited.limit);
      for (const auto& day : limited.cells) {
        // A limit of at least the periods the day can fill holds whenever the class's row does.
        const auto fillable = std::count_if(day.begin(), day.end(), [](const auto& cell) { return !cell.empty(); });
        if (fillable <= limit) continue;
        const std::vector<int> filled = occupiedCells(day);
        const std::vector<int> count = solver_.countUpTo(filled, limit + 1, false);
        solver_.addClause({-group(kind, RowSide::Class, key.first, key.second), -count.back()});
      }
    }
  };
  limitEach(subjects, RuleKind::SubjectPerDay);
  limitEach(resources, RuleKind::ResourcePerClassDay);
}

// One literal per cell that some literal fills, true whenever one of them is: a count of these
// counts the periods of a row, whose cells hold one period each, with a handful of literals
// instead of every place of the day.
std::vector<int> CompletionModel::occupiedCells(std::span<const std::vector<int>> cells) {
  std::vector<int> filled;
  for (const std::vector<int>& literals : cells) {
    if (literals.empty()) continue;
    if (literals.size() == 1) {
      filled.push_back(literals.front());
      continue;
    }
    const int any = solver_.newVariable();
    for (int literal : literals) solver_.addClause({-literal, any});
    filled.push_back(any);
  }
  return filled;
}

// Each resource row's per-day, week and continuity limits over everything its row holds.
void CompletionModel::addResourceRules() {
  const int periods = set_.dimensions().periods;
  std::map<int, int> asked;  // the periods the active indents ask of each resource row
  for (const ModelIndent& indent : indents_) {
    for (const auto& [side, code] : rowsOf(indent)) {
      if (side == RowSide::Resource) asked[code] += indent.blocks * indent.hand.blockSize;
    }
  }
  for (auto& entry : cells_) {
    const auto& row = entry.first;
    if (row.first != RowSide::Resource) continue;
    const int resource = row.second;
    // Through the pair, not a structured binding: clang 14 (the sanitizer and fuzz build) cannot
    // capture a binding in a lambda.
    const auto& cells = entry.second;
    const auto week = facts_.weekLimits.find(resource);
    const bool weekLimited = week != facts_.weekLimits.end() && asked[resource] > week->second;
    if (!rules_.resourcePerDay && !rules_.continuity && !weekLimited) continue;
    // Whether the row is busy in a cell: what all three rules count, made when a rule asks.
    std::array<int, kSlotsPerOwner> busy{};
    auto busyIn = [&](int day, int period) {
      const auto slot = static_cast<std::size_t>(slotOf(day, period));
      if (busy[slot] == 0 && !cells[slot].empty()) busy[slot] = occupiedCells(std::span(&cells[slot], 1)).front();
      return busy[slot];
    };
    auto fillable = [&](int day, int period) { return !cells[static_cast<std::size_t>(slotOf(day, period))].empty(); };
    if (rules_.resourcePerDay) {
      const int limit = std::max(0, resourceDayLimits_[resource]);
      for (int day = 1; day <= kDays; ++day) {
        int open = 0;
        for (int period = 1; period <= kPeriods; ++period) open += fillable(day, period) ? 1 : 0;
        // As with the class's limits: one period per cell already keeps a limit this high.
        if (open <= limit) continue;
        std::vector<int> filled;
        for (int period = 1; period <= kPeriods; ++period) {
          if (fillable(day, period)) filled.push_back(busyIn(day, period));
        }
        const std::vector<int> count = solver_.countUpTo(filled, limit + 1, false);
        solver_.addClause({-group(RuleKind::ResourcePerDay, RowSide::Resource, resource, limit), -count.back()});
      }
    }
    if (weekLimited) {
      const int limit = std::max(0, week->second);
      std::vector<int> filled;
      for (int day = 1; day <= kDays; ++day) {
        for (int period = 1; period <= kPeriods; ++period) {
          if (fillable(day, period)) filled.push_back(busyIn(day, period));
        }
      }
      const std::vector<int> count = solver_.countUpTo(filled, limit + 1, false);
      if (static_cast<int>(count.size()) > limit) {
        solver_.addClause({-group(RuleKind::ResourceWeek, RowSide::Resource, resource, limit), -count.back()});
      }
    }
    if (rules_.continuity) {
      const int limit = continuityLimits_[resource];
      const int run = refusedRun(limit);
      for (int day = 1; day <= kDays; ++day) {
        for (int first = 1; first + run - 1 <= periods; ++first) {
          bool allFillable = true;
          for (int q = first; q < first + run; ++q) allFillable = allFillable && fillable(day, q);
          if (!allFillable) continue;
          std::vector<int> clause{-group(RuleKind::Continuity, RowSide::Resource, resource, limit)};
          for (int q = first; q < first + run; ++q) clause.push_back(-busyIn(day, q));
          solver_.addClause(clause);
        }
      }
    }
  }
}

// Without the cluster permission no period of the same subject (or a variant of it) stands right
// before or after a regular period in its class's day.
void CompletionModel::addAdjacency() {
  if (rules_.clusterPermission) return;
  std::map<int, std::vector<const ModelIndent*>> byClassRow;
  for (const ModelIndent& indent : indents_) {
    for (const auto& [side, code] : rowsOf(indent)) {
      if (side == RowSide::Class) byClassRow[code].push_back(&indent);
    }
  }
  for (const ModelIndent& indent : indents_) {
    const IndentInHand& hand = indent.hand;
    if (hand.blockSize != 1 || indent.places.empty()) continue;
    for (const ModelIndent* neighbour : byClassRow[hand.cls]) {
      if (!sameSubject(hand.subject, hand.subjectBase, neighbour->hand.subject,
                       set_.subjectName(neighbour->hand.subject))) {
        continue;
      }
      const int rule = group(RuleKind::Adjacency, RowSide::Class, hand.cls, hand.subject);
      const int size = neighbour->hand.blockSize;
      // Two periods the heuristic placed side by side may stay so: the checks let a cluster come
      // next to a regular period placed before it, and the heuristic's timetable is always an answer.
      auto heldThere = [](const ModelIndent& owner, int literal) {
        return std::find(owner.held.begin(), owner.held.end(), literal) != owner.held.end();
      };
      for (const Placement& place : indent.places) {
        const bool placeHeld = heldThere(indent, place.literal);
        for (const Placement& other : neighbour->places) {
          if (other.day != place.day || other.literal == place.literal) continue;
          if (placeHeld && heldThere(*neighbour, other.literal)) continue;
          const bool before = other.start + size == place.start;
          const bool after = other.start == place.start + 1;
          if (before || after) solver_.addClause({-rule, -place.literal, -other.literal});
        }
      }
    }
  }
}

// A row whose open cells are exactly as many as the periods its indents ask for has every open cell
// filled in a complete timetable: redundant, but it lets the solver see a full class's week at once.
void CompletionModel::addFullRows() {
  everyPeriodPlaced_ = solver_.newVariable();
  std::map<std::pair<RowSide, int>, int> asked;
  std::map<int, bool> forbiddenLiteral;
  for (const ModelIndent& indent : indents_) {
    for (const auto& row : rowsOf(indent)) asked[row] += indent.blocks * indent.hand.blockSize;
    for (const Placement& place : indent.places) forbiddenLiteral[place.literal] = place.forbidden;
  }
  std::vector<int> open;
  for (const auto& [row, cells] : cells_) {
    int openCells = 0;
    for (const std::vector<int>& cell : cells) {
      openCells += std::any_of(cell.begin(), cell.end(), [&](int literal) { return !forbiddenLiteral[literal]; }) ? 1 : 0;
    }
    if (openCells != asked[row]) continue;
    for (const std::vector<int>& cell : cells) {
      open = {-everyPeriodPlaced_};
      for (int literal : cell) {
        if (!forbiddenLiteral[literal]) open.push_back(literal);
      }
      if (open.size() > 1) solver_.addClause(open);
    }
  }
  // The indents' demands define it: every indent holding all its blocks.
  for (const ModelIndent& indent : indents_) {
    if (indent.blocks > 0) solver_.addClause({-everyPeriodPlaced_, indent.atLeast.back()});
  }
}

// ---- Words -----------------------------------------------------------------------------------------

std::string CompletionModel::ownerName(RowSide side, int code) const {
  if (code == 0) return facts_.schoolName.empty() ? std::string("the school") : facts_.schoolName;
  const auto& names = side == RowSide::Class ? facts_.classNames : facts_.resourceNames;
  auto found = names.find(code);
  return found == names.end() || found->second.empty() ? std::to_string(code) : found->second;
}

std::string CompletionModel::nameOf(const ModelIndent& indent) const {
  std::string subject(set_.subjectName(indent.hand.subject));
  if (subject.empty()) subject = std::to_string(indent.hand.subject);
  return ownerName(RowSide::Class, indent.hand.cls) + " " + subject + " " +
         ownerName(RowSide::Resource, indent.hand.resource);
}

// "1, 2 and 5", with runs of three or more as "1-4".
std::string CompletionModel::listText(const std::vector<int>& values) {
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < values.size();) {
    std::size_t j = i;
    while (j + 1 < values.size() && values[j + 1] == values[j] + 1) ++j;
    if (j - i >= 2) {
      parts.push_back(std::to_string(values[i]) + "-" + std::to_string(values[j]));
    } else {
      for (std::size_t k = i; k <= j; ++k) parts.push_back(std::to_string(values[k]));
    }
    i = j + 1;
  }
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

// "SMITH is available on 3 days (part time)", or, when every day has some free period, in how many
// periods of the week.
std::string CompletionModel::availabilityText(RowSide side, int code) const {
  const int days = set_.dimensions().days;
  const int periods = set_.dimensions().periods;
  int openDays = 0;
  int openPeriods = 0;
  for (int day = 1; day <= days; ++day) {
    int open = 0;
    for (int period = 1; period <= periods; ++period) {
      if (code == 0) {
        open += facts_.schoolClosed[static_cast<std::size_t>(slotOf(day, period))] ? 0 : 1;
        continue;
      }
      const int partner =
          side == RowSide::Class ? set_.classPartner(code, day, period) : set_.resourcePartner(code, day, period);
      open += partner == kFree ? 1 : 0;
    }
    openDays += open > 0 ? 1 : 0;
    openPeriods += open;
  }
  std::string text = ownerName(side, code) + " is available ";
  if (openDays < days) {
    text += "on " + std::to_string(openDays) + (openDays == 1 ? " day" : " days");
  } else {
    text += "in " + std::to_string(openPeriods) + " of " + std::to_string(days * periods) + " periods";
  }
  if (side == RowSide::Resource) {
    auto partTime = facts_.partTime.find(code);
    if (partTime != facts_.partTime.end() && partTime->second) text += " (part time)";
  }
  return text;
}

std::string CompletionModel::describe(const RuleGroup& group, const ModelIndent& indent) const {
  auto indentName = [&](int serial) {
    if (serial == indent.serial) return std::string("the indent");
    for (const ModelIndent& other : indents_) {
      if (other.serial == serial) return nameOf(other);
    }
    return "indent " + std::to_string(serial);
  };
  auto subjectName = [&](int code) {
    std::string name(set_.subjectName(code));
    return name.empty() ? std::to_string(code) : name;
  };
  auto times = [](int n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  switch (group.kind) {
    case RuleKind::Availability:
      return availabilityText(group.side, group.code);
    case RuleKind::Constraint: {
      const ModelIndent* owner = nullptr;
      for (const ModelIndent& other : indents_) owner = other.serial == group.code ? &other : owner;
      std::vector<std::string> limits;
      auto within = [](const std::vector<int>& list, int count) {
        std::vector<int> kept;
        for (int value : list) {
          if (value <= count) kept.push_back(value);
        }
        return kept;
      };
      if (owner) {
        const std::vector<int> days = within(owner->hand.days, set_.dimensions().days);
        const std::vector<int> periods = within(owner->hand.periods, set_.dimensions().periods);
        if (static_cast<int>(days.size()) < set_.dimensions().days)
          limits.push_back((days.size() == 1 ? "day " : "days ") + listText(days));
        if (static_cast<int>(periods.size()) < set_.dimensions().periods)
          limits.push_back((periods.size() == 1 ? "period " : "periods ") + listText(periods));
      }
      if (limits.empty()) return indentName(group.code) + " has a constraint";
      return indentName(group.code) + " may only go on " + limits.front() +
             (limits.size() > 1 ? ", " + limits.back() : std::string());
    }
    case RuleKind::Recess:
      return indentName(group.code) + " may not span a recess";
    case RuleKind::SubjectPerDay: {
      const ModelIndent* limited = nullptr;
      for (const ModelIndent& other : indents_) {
        if (other.hand.cls == group.code && other.hand.subject == group.other) limited = &other;
      }
      const int limit = limited && limited->hand.subjectDayLimit ? *limited->hand.subjectDayLimit : 0;
      if (limit == 1 && indent.hand.cls == group.code && indent.hand.subject == group.other &&
          indent.hand.blockSize == 1 && indent.hand.noRecess) {
        return "the indent is one per day";
      }
      return ownerName(RowSide::Class, group.code) + " may have at most " + times(limit, "period") + " of " +
             subjectName(group.other) + " a day";
    }
    case RuleKind::ResourcePerClassDay: {
      int limit = 0;
      for (const ModelIndent& other : indents_) {
        if (other.hand.cls == group.code && other.hand.resource == group.other && other.hand.resourceClassDayLimit)
          limit = *other.hand.resourceClassDayLimit;
      }
      return ownerName(RowSide::Class, group.code) + " may have at most " + times(limit, "period") + " with " +
             ownerName(RowSide::Resource, group.other) + " a day";
    }
    case RuleKind::ResourcePerDay:
      return ownerName(RowSide::Resource, group.code) + " may have at most " + times(group.other, "period") +
             " a day";
    case RuleKind::ResourceWeek:
      return ownerName(RowSide::Resource, group.code) + " may have at most " + times(group.other, "period") +
             " a week";
    case RuleKind::Continuity:
      return ownerName(RowSide::Resource, group.code) + " may have at most " + std::to_string(group.other) +
             " consecutive periods";
    case RuleKind::Adjacency:
      return "no two periods of " + subjectName(group.other) + " may follow each other in " +
             ownerName(RowSide::Class, group.code) + "'s day";
    case RuleKind::Clash:
      return ownerName(group.side, group.code) + " is busy with " +
             (group.side == RowSide::Class ? "its other periods" : "other periods");
  }
  return {};
}

}  // namespace tavrel::engine
