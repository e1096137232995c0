// The school as one SAT problem, for the completion stage (completion.h).
//
// Variables. One per place an indent's period (a regular indent) or block (a cluster) may take:
// a day of the school's week and a first period, where the block fits in the day. In a model whose
// rules may be left out, places that a rule forbids get a variable too, tied to false through that
// rule's group literal, so that a rule can be left out when the solver is asked why an indent does
// not fit; where the rules always hold, they are left out of the model.
//
// Rule groups. Every rule is a group with a literal: assumed true, its clauses hold; left out, they
// do not. A model whose rules always hold (`RuleLiterals::Fixed`, the search for a timetable) gives
// its groups no literal: their clauses are written without one, shorter, which the solver
// propagates faster (a pair of places that may not both be taken is then a binary clause). The
// groups are the rules the placement checks (checks.h) and the audit (audit.h) apply, derived from
// their predicates over the indent in hand (`WorkingSet::prepare`):
//   Clash                a class or resource row (a group's own, each member's) holds one period at a time
//   Availability         a row's not-available cells (part time, the school's week)  `clsavail`/`tchavail`
//                        and the school's own (code 0), which the audit holds periods to
//   Constraint           the indent's day and period lists                            `PLISTDAY`/`PLISTLEC`
//   Recess               a block that may not span a recess does not                  `blockSpansRecess`
//   SubjectPerDay        the class's per-day limit of the subject (switch on)          `L_PSOCC`
//   ResourcePerClassDay  the class's per-day limit of the resource (switch on)         `L_PTOCC`
//   ResourcePerDay       each resource row's per-day limit (switch on)                 `TMAXLEC`
//   ResourceWeek         each resource row's week limit                                `TMAXLECWK`
//   Continuity           each resource row's run of consecutive periods (switch on)    `continuityAllows`
//   Adjacency            no same subject next to a regular period (no cluster permission) `sameSubject`
// An indent never holds more periods than it asks for; that is no group, it always holds.
#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "core/engine/sat_solver.h"
#include "core/engine/slots.h"
#include "core/engine/working_set.h"

namespace tavrel::engine {

enum class RuleKind {
  Availability,
  Constraint,
  Recess,
  SubjectPerDay,
  ResourcePerClassDay,
  ResourcePerDay,
  ResourceWeek,
  Continuity,
  Adjacency,
  Clash,
};

enum class RowSide { Class, Resource };

// Whether the rules may be left out (each group a literal to assume) or always hold.
enum class RuleLiterals { Assumable, Fixed };

struct RuleGroup {
  RuleKind kind;
  RowSide side = RowSide::Class;
  int code = 0;    // the class or resource; for indent rules, the serial
  int other = 0;   // the subject or resource of a class limit, the limit of a resource rule
  int literal = 0;  // 0 in a model whose rules always hold
};

// A place for one period or block of an indent.
struct Placement {
  int day = 0;
  int start = 0;
  int literal = 0;
  bool forbidden = false;  // a rule that holds whatever the timetable forbids it (availability, lists)
};

struct ModelIndent {
  int serial = 0;
  IndentInHand hand;
  int periods = 0;  // `ANOOFLEC`
  int blocks = 0;   // the blocks (periods of a regular indent) it can hold: periods / block size
  std::vector<Placement> places;
  std::vector<int> atLeast;  // `blocks` literals: element k - 1 is true when the indent holds at least k blocks
  std::vector<int> held;     // the places the heuristic's timetable gave it
};

// What the model needs from the tables beyond the working set.
struct ItemFacts {
  std::map<int, std::string> classNames, resourceNames;
  std::map<int, int> weekLimits;  // `TMAXLECWK` by resource
  std::map<int, bool> partTime;   // `TPARTTIME` "Y" by resource
  std::string schoolName;
  std::array<bool, kSlotsPerOwner> schoolClosed{};  // the school's own not-available cells (its `L` row)
};

class CompletionModel {
 public:
  // `set` holds no period of an active indent: the model reads the cells' availability from it.
  // `held` gives, by serial, the (day, first period) of each block the heuristic had placed.
  CompletionModel(SatSolver& solver, const WorkingSet& set, const PlacementRules& rules, const ItemFacts& facts,
                  const std::map<int, std::vector<std::pair<int, int>>>& held, RuleLiterals ruleLiterals);

  std::vector<ModelIndent>& indents() { return indents_; }
  const std::vector<RuleGroup>& groups() const { return groups_; }
  const RuleGroup* groupOf(int literal) const;
  // The rows an indent's periods go into, as (side, code): class, class members, resource, members.
  std::vector<std::pair<RowSide, int>> rowsOf(const ModelIndent& indent) const;
  // True only when every indent holds all it asks for (assumed by the search for a complete
  // timetable): a row that then has exactly as many open cells as periods to hold is full, which the
  // solver is told cell by cell.
  int everyPeriodPlaced() const { return everyPeriodPlaced_; }

  // A rule group in plain words, as a reason why `indent` is short.
  std::string describe(const RuleGroup& group, const ModelIndent& indent) const;
  // "<class> <subject> <resource>".
  std::string nameOf(const ModelIndent& indent) const;

 private:
  int group(RuleKind kind, RowSide side, int code, int other = 0);
  void addPlaces(ModelIndent& indent);
  void addCounts(ModelIndent& indent);
  bool oneBlockADay(const ModelIndent& indent) const;
  std::vector<int> daysTaken(const ModelIndent& indent);
  int oneOf(std::span<const int> literals);
  void addRows();
  void addDayLimits();
  void addResourceRules();
  void addAdjacency();
  void addFullRows();
  std::vector<int>& cellsOf(RowSide side, int code, int day, int period);
  std::vector<int> occupiedCells(std::span<const std::vector<int>> cells);
  std::string ownerName(RowSide side, int code) const;
  std::string availabilityText(RowSide side, int code) const;
  static std::string listText(const std::vector<int>& values);

  SatSolver& solver_;
  RuleLiterals ruleLiterals_;
  const WorkingSet& set_;
  const PlacementRules& rules_;
  const ItemFacts& facts_;
  std::vector<ModelIndent> indents_;
  std::vector<RuleGroup> groups_;
  std::map<std::tuple<RuleKind, RowSide, int, int>, std::size_t> groupIndex_;
  std::map<int, std::size_t> groupByLiteral_;
  // The place literals that put a period in each cell of each row, by (side, code).
  std::map<std::pair<RowSide, int>, std::vector<std::vector<int>>> cells_;
  std::map<int, int> resourceDayLimits_, continuityLimits_;  // by resource row, from the indents in hand
  int never_ = 0;                                            // a literal that is always false
  int everyPeriodPlaced_ = 0;
};

}  // namespace tavrel::engine
