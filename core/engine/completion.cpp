#include "core/engine/completion.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "core/engine/checks.h"
#include "core/engine/completion_model.h"
#include "core/engine/parameters.h"
#include "core/engine/placement.h"
#include "core/engine/sat_solver.h"

namespace tavrel::engine {

using namespace store;

namespace {

// Conflicts the solver may spend on a neighbourhood before the search frees more of the school.
// The whole school and the relaxation of an over-full one are bounded by the stage's time limit only.
// The first is small: a neighbourhood of a thousand held places costs the solver up to a
// millisecond a conflict (each restart decides the assumptions again), while the wider one after
// it is often settled at once.
constexpr std::int64_t kNeighbourhoodConflicts[] = {2'000, 100'000};
// Refusals after which each further one frees the rows around the freed indents as well.
constexpr int kRefusalsBeforeWidening = 64;
// Conflicts on each question while a conflicting set of rules is shrunk, and on the question with
// the periods around an indent held (a rule whose absence the solver cannot settle that fast stays
// in the set: the set still conflicts, it is only perhaps not the smallest).
constexpr std::int64_t kShrinkConflicts = 2'000;
// What one question of `explain` (room for one more block anywhere in the school?) may spend before
// the indent gets the reason found with the periods around it held, and the next is asked.
constexpr std::int64_t kQuestionConflicts = 50'000;
// Said after the rules of a reason found with the rest of the timetable held where it stands.
constexpr const char* kLocalReasonTail = "the periods around it could not be moved in the time given";
// An over-full school with many periods short would spend long giving them up one block at a time;
// past this the heuristic's counts are the start of the questions instead.
constexpr std::chrono::steady_clock::duration kRelaxationLimit = std::chrono::seconds(2);

using Blocks = std::vector<std::pair<int, int>>;  // (day, first period) of each block
using Timetable = std::map<int, Blocks>;          // by serial

ItemFacts readFacts(Store& store, int school) {
  ItemFacts facts;
  store.table<TClas>().forEach(TClas::CLASCODE, {school},
                               [&](const TClas& row) { facts.classNames[row.CLSCODE] = row.CLSNAME; });
  store.table<TTeac>().forEach(TTeac::TEACCODE, {school}, [&](const TTeac& row) {
    facts.resourceNames[row.TCHCODE] = row.TCHNAME;
    facts.weekLimits[row.TCHCODE] = row.TMAXLECWK;
    facts.partTime[row.TCHCODE] = row.TPARTTIME == "Y";
  });
  if (auto record = store.table<TSchl>().find(TSchl::SCLCODE, {school})) facts.schoolName = record->SNAME;
  store.table<TTtbl>().forEach(TTtbl::TIMESCHL, {school, "L", school}, [&](const TTtbl& row) {
    if (row.TDAY >= 1 && row.TDAY <= kDays && row.TLECTNO >= 1 && row.TLECTNO <= kPeriods && row.TSUBJECT == 0)
      facts.schoolClosed[static_cast<std::size_t>(slotOf(row.TDAY, row.TLECTNO))] = true;
  });
  return facts;
}

IndentInHand handOf(const WorkingSet& set, int serial) {
  const TAlloc& row = set.indentRow(serial);
  return set.prepare(allocationParameters(row, row.ANOOFLEC, kReattempt));
}

// The blocks each active indent holds in the working set: the cells of its class's row that carry
// its serial, a cluster by the first period of each block.
Timetable heldBlocks(const WorkingSet& set) {
  Timetable held;
  for (int serial : set.batchOrder()) {
    if (set.SRLALLO[serial] <= 0) continue;
    const IndentInHand hand = handOf(set, serial);
    Blocks& blocks = held[serial];
    for (int day = 1; day <= kDays; ++day) {
      for (int period = 1; period <= kPeriods; ++period) {
        const SlotContent cell = set.classCell(hand.cls, day, period);
        if (!cell.allocated() || cell.serial != serial) continue;
        if (hand.blockSize >= 2 && cell.position != 1) continue;
        blocks.emplace_back(day, period);
      }
    }
  }
  return held;
}

// Takes every period of the active indents out of the working set: cells, per-day counts and the
// indents' allocated counts (the run's totals stay; the caller settles the difference).
void release(WorkingSet& set, const Timetable& timetable) {
  for (const auto& [serial, blocks] : timetable) {
    const IndentInHand hand = handOf(set, serial);
    for (const auto& [day, start] : blocks) {
      adjustDayCounts(set, hand, day, -hand.blockSize);
      blankBlock(set, hand, day, start, hand.blockSize);
    }
    set.addIndentAllocated(serial, -set.indentAllocated(serial));
  }
}

// Places a timetable into the emptied working set through the normal placement.
void place(WorkingSet& set, const Timetable& timetable) {
  for (const auto& [serial, blocks] : timetable) {
    const IndentInHand hand = handOf(set, serial);
    for (const auto& [day, start] : blocks) {
      for (int period = start; period < start + hand.blockSize; ++period) Allocate(set, hand, day, start, period);
    }
    set.addIndentAllocated(serial, static_cast<int>(blocks.size()) * hand.blockSize);
  }
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

class Search {
 public:
  // The rule groups of a model whose rules may be left out are assumed at every solve, so that a
  // failed set can name them; those of the other kind hold for good. The heuristic's timetable is
  // no phase of the solver's: a phase given from outside overrides the solver's own saved and
  // target phases at every decision, and on real schools it held the whole-school solves near a
  // timetable that could not be completed (up to ten times slower than the solver left alone).
  // It enters through the held places assumed in the neighbourhoods instead.
  Search(SatSolver& solver, CompletionModel& model, std::function<bool()> stop)
      : solver_(solver), model_(model), stop_(std::move(stop)) {
    for (const RuleGroup& group : model.groups()) {
      if (group.literal != 0) rulesOn_.push_back(group.literal);
    }
  }

  bool ended() const { return ended_; }
  // `complete` proved that no timetable holds every period.
  bool proven() const { return proven_; }
  // Ends the solves of the steps to come when it answers true, without ending the search.
  void limitStep(std::function<bool()> over) { stepOver_ = std::move(over); }

  // A timetable that holds at least `targets` blocks of each indent (every block of every indent
  // when empty), or none; `proven` then says whether the whole school has none. The heuristic's
  // timetable is the start: first only the indents short of their targets are free to move, then
  // also those whose held places a refusal needed, then (out of conflicts) those sharing a row
  // with the freed ones, then the whole school.
  std::optional<Timetable> complete(std::vector<int> targets = {}) {
    proven_ = false;
    const bool all = targets.empty();
    if (all) targets = targetsOfAll();
    std::vector<bool> freed(model_.indents().size(), false);
    bool anyShort = false;
    for (std::size_t i = 0; i < freed.size(); ++i) {
      freed[i] = static_cast<int>(model_.indents()[i].held.size()) < targets[i];
      anyShort = anyShort || freed[i];
    }
    if (!anyShort) return all ? std::nullopt : std::optional<Timetable>(heldTimetable());
    std::vector<int> wanted = demands(targets);
    if (all) wanted.push_back(model_.everyPeriodPlaced());
    // A refusal names the held places it needed (the solver's failed assumptions): exactly those
    // indents are freed next, so the neighbourhood grows only where a conflict was proven. A
    // refusal that needs no held place is a proof for the whole school.
    int refusals = 0;
    std::size_t budget = 0;
    while (!std::all_of(freed.begin(), freed.end(), [](bool f) { return f; })) {
      std::vector<int> assumptions = wanted;
      for (std::size_t i = 0; i < freed.size(); ++i) {
        if (freed[i]) continue;
        assumptions.push_back(heldLiteral(i));
      }
      const SolveResult result = solve(assumptions, kNeighbourhoodConflicts[budget]);
      if (result == SolveResult::Satisfiable) return answer();
      if (ended_) return std::nullopt;
      if (result == SolveResult::Unknown) {
        // Out of conflicts: the rows around the freed indents move too, with a larger budget.
        if (++budget == std::size(kNeighbourhoodConflicts)) break;
        widen(freed);
        continue;
      }
      bool grew = false;
      for (std::size_t i = 0; i < freed.size(); ++i) {
        if (freed[i]) continue;
        if (solver_.failed(heldLiteral(i))) {
          freed[i] = true;
          grew = true;
        }
      }
      if (!grew) return proveNone(targets, all);
      // A conflict that keeps spreading is cheaper to settle on the whole rows.
      if (++refusals >= kRefusalsBeforeWidening) widen(freed);
    }
    const SolveResult result = solve(wanted, 0);
    if (result == SolveResult::Satisfiable) return answer();
    if (result == SolveResult::Unsatisfiable) return proveNone(targets, all);
    return std::nullopt;
  }

  // No timetable holds every period (`complete` proved it just now): as many blocks as the rules
  // allow, each indent giving up a block only where the solver shows that one of a conflicting set
  // must, and each smaller demand searched from the heuristic's timetable as `complete` does.
  std::optional<Timetable> mostPlaced() {
    targets_ = targetsOfAll();
    for (;;) {
      // The last in batch order gives way, preferring one the heuristic had left short too.
      std::optional<std::size_t> giving;
      for (std::size_t i = 0; i < targets_.size(); ++i) {
        const ModelIndent& indent = model_.indents()[i];
        if (targets_[i] == 0 || !solver_.failed(indent.atLeast[static_cast<std::size_t>(targets_[i] - 1)])) continue;
        if (!giving || wasShortAt(i) || !wasShortAt(*giving)) giving = i;
      }
      if (!giving) return std::nullopt;  // the rules conflict without asking for any period
      --targets_[*giving];
      std::optional<Timetable> found = complete(targets_);
      if (found) {
        best_ = std::move(found);
        break;
      }
      if (ended_) return std::nullopt;
      if (!proven_) {
        // Out of this step's time: the heuristic's counts are the start of `explain` instead.
        targets_ = heldCounts();
        best_ = heldTimetable();
        return best_;
      }
    }
    // Never fewer than the heuristic placed: its timetable is an answer too, and the questions of
    // `explain` only add to whichever is the start.
    const std::vector<int> held = heldCounts();
    int heldTotal = 0;
    int bestTotal = 0;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      const int size = model_.indents()[i].hand.blockSize;
      heldTotal += held[i] * size;
      bestTotal += std::min(targets_[i], countIn(*best_, i)) * size;
    }
    for (std::size_t i = 0; i < targets_.size(); ++i) targets_[i] = countIn(*best_, i);
    if (bestTotal < heldTotal) {
      targets_ = held;
      best_ = heldTimetable();
    }
    return best_;
  }

  // Starts `explain` from what another search of the same school found.
  void adopt(const std::vector<int>& targets, const Timetable& best) {
    targets_ = targets;
    best_ = best;
  }

  // For each indent still short, one more block is asked for. First with every other block where
  // it stands in the best timetable so far (cheap: the places left are few), then of the whole
  // school under a small budget of conflicts. Room found is kept as a gain. Otherwise the rules in
  // conflict are shrunk to a minimal set and worded: the whole school's when the solver settled
  // that question, else the local ones, said to hold with the periods around it where they stand.
  // The questions share the time until `until` fairly.
  std::map<int, std::vector<std::string>> explain(const Clock& clock, std::chrono::steady_clock::time_point until) {
    std::map<int, std::vector<std::string>> reasons;
    std::size_t questions = 0;
    for (std::size_t i = 0; i < targets_.size(); ++i) questions += targets_[i] < model_.indents()[i].blocks ? 1 : 0;
    for (std::size_t i = 0; i < targets_.size() && !ended_; ++i) {
      ModelIndent& indent = model_.indents()[i];
      if (targets_[i] >= indent.blocks) continue;
      const auto share = (until - clock.now()) / static_cast<long>(std::max<std::size_t>(questions--, 1));
      const auto questionUntil = clock.now() + share;
      limitStep([&clock, questionUntil] { return clock.now() >= questionUntil; });
      while (targets_[i] < indent.blocks && !ended_) {
        std::vector<int> asked = targets_;
        ++asked[i];
        const std::vector<int> wanted = demands(asked);

        std::vector<int> around = wanted;
        if (best_) {
          const std::vector<int> placed = placedLiterals(*best_);
          around.insert(around.end(), placed.begin(), placed.end());
        }
        // Bounded by its conflicts only, so that every indent gets a reason however little time is left.
        const SolveResult local = solveWithRules(around, kShrinkConflicts, false);
        if (local == SolveResult::Satisfiable) {
          targets_ = asked;
          best_ = answer();
          continue;
        }
        std::vector<int> localCore;
        if (local == SolveResult::Unsatisfiable) {
          localCore = failedRules();
          shrink(around, localCore, false);
        }
        if (ended_) break;

        const SolveResult result = solveWithRules(wanted, kQuestionConflicts, true);
        if (result == SolveResult::Satisfiable) {
          targets_ = asked;
          best_ = answer();
          continue;
        }
        if (result == SolveResult::Unsatisfiable) {
          std::vector<int> core = failedRules();
          shrink(wanted, core, true);
          reasons[indent.serial] = words(core, indent);
        } else if (local == SolveResult::Unsatisfiable) {
          std::vector<std::string> texts = words(localCore, indent);
          texts.push_back(kLocalReasonTail);
          reasons[indent.serial] = std::move(texts);
        }
        break;
      }
    }
    limitStep({});
    return reasons;
  }

  const std::vector<int>& targets() const { return targets_; }
  const std::optional<Timetable>& best() const { return best_; }

 private:
  // After the whole school proved to have no timetable for `targets`: `proven`, with the demands in
  // conflict among the solver's failed assumptions. The literal that asks for every period would be
  // the whole conflict on its own: asked again without it, the solver names the indents.
  std::optional<Timetable> proveNone(const std::vector<int>& targets, bool all) {
    if (all && solver_.failed(model_.everyPeriodPlaced()) && !anyDemandFailed(targets)) {
      const SolveResult result = solve(demands(targets), 0);
      if (result == SolveResult::Satisfiable) return answer();
      if (result != SolveResult::Unsatisfiable) return std::nullopt;
    }
    proven_ = true;
    return std::nullopt;
  }

  bool anyDemandFailed(const std::vector<int>& targets) const {
    for (std::size_t i = 0; i < targets.size(); ++i) {
      if (targets[i] > 0 && solver_.failed(model_.indents()[i].atLeast[static_cast<std::size_t>(targets[i] - 1)]))
        return true;
    }
    return false;
  }

  SolveResult solveWithRules(std::vector<int> assumptions, std::int64_t budget, bool timed) {
    assumptions.insert(assumptions.end(), rulesOn_.begin(), rulesOn_.end());
    return solver_.solve(assumptions, budget, stopQuestion(timed));
  }

  std::vector<int> failedRules() const {
    std::vector<int> core;
    for (int rule : rulesOn_) {
      if (solver_.failed(rule)) core.push_back(rule);
    }
    return core;
  }

  // The place literals of every block of `timetable`.
  std::vector<int> placedLiterals(const Timetable& timetable) const {
    std::vector<int> literals;
    for (const ModelIndent& indent : model_.indents()) {
      auto blocks = timetable.find(indent.serial);
      if (blocks == timetable.end()) continue;
      for (const Placement& place : indent.places) {
        if (std::find(blocks->second.begin(), blocks->second.end(), std::make_pair(place.day, place.start)) !=
            blocks->second.end())
          literals.push_back(place.literal);
      }
    }
    return literals;
  }

  std::vector<int> heldCounts() const {
    std::vector<int> counts;
    for (const ModelIndent& indent : model_.indents()) counts.push_back(static_cast<int>(indent.held.size()));
    return counts;
  }

  int countIn(const Timetable& timetable, std::size_t i) const {
    auto found = timetable.find(model_.indents()[i].serial);
    return found == timetable.end() ? 0 : static_cast<int>(found->second.size());
  }

  bool wasShortAt(std::size_t i) const {
    const ModelIndent& indent = model_.indents()[i];
    return static_cast<int>(indent.held.size()) < indent.blocks;
  }

  std::vector<int> targetsOfAll() const {
    std::vector<int> targets;
    for (const ModelIndent& indent : model_.indents()) targets.push_back(indent.blocks);
    return targets;
  }

  std::vector<int> demands(const std::vector<int>& targets) const {
    std::vector<int> assumptions;
    for (std::size_t i = 0; i < targets.size(); ++i) {
      if (targets[i] > 0) assumptions.push_back(model_.indents()[i].atLeast[static_cast<std::size_t>(targets[i] - 1)]);
    }
    return assumptions;
  }

  // `timed`: the step's own limit ends the solve too (a question bounded only by its conflicts
  // ends with Stop and the stage's time limit alone).
  std::function<bool()> stopQuestion(bool timed = true) {
    return [this, timed] {
      if (stop_()) ended_ = true;
      return ended_ || (timed && stepOver_ && stepOver_());
    };
  }

  SolveResult solve(std::vector<int> assumptions, std::int64_t budget) {
    assumptions.insert(assumptions.end(), rulesOn_.begin(), rulesOn_.end());
    return solver_.solve(assumptions, budget, stopQuestion());
  }

  // One literal that holds every place the heuristic gave indent `i` (made on first use): a
  // neighbourhood assumes one literal per held indent instead of one per held place, a few times
  // fewer decisions for the solver to take again after each restart, and a refusal names the
  // indents it needed directly.
  int heldLiteral(std::size_t i) {
    if (heldLiterals_.empty()) heldLiterals_.resize(model_.indents().size(), 0);
    int& literal = heldLiterals_[i];
    if (literal == 0) {
      literal = solver_.newVariable();
      for (int place : model_.indents()[i].held) solver_.addClause({-literal, place});
    }
    return literal;
  }

  // Frees the indents sharing a class or resource row with an indent already freed.
  void widen(std::vector<bool>& freed) const {
    std::set<std::pair<RowSide, int>> rows;
    for (std::size_t i = 0; i < freed.size(); ++i) {
      if (!freed[i]) continue;
      for (const auto& row : model_.rowsOf(model_.indents()[i])) rows.insert(row);
    }
    for (std::size_t i = 0; i < freed.size(); ++i) {
      if (freed[i]) continue;
      for (const auto& row : model_.rowsOf(model_.indents()[i])) {
        if (rows.count(row)) {
          freed[i] = true;
          break;
        }
      }
    }
  }

  Timetable heldTimetable() const {
    Timetable timetable;
    for (const ModelIndent& indent : model_.indents()) {
      for (const Placement& place : indent.places) {
        if (std::find(indent.held.begin(), indent.held.end(), place.literal) != indent.held.end())
          timetable[indent.serial].emplace_back(place.day, place.start);
      }
    }
    return timetable;
  }

  Timetable answer() const {
    Timetable timetable;
    for (const ModelIndent& indent : model_.indents()) {
      for (const Placement& place : indent.places) {
        if (solver_.value(place.literal)) timetable[indent.serial].emplace_back(place.day, place.start);
      }
    }
    return timetable;
  }

  // Deletion: a rule whose absence still leaves no room is dropped, and the solver's own smaller
  // conflict replaces the set.
  void shrink(const std::vector<int>& fixedPart, std::vector<int>& core, bool timed) {
    // A single rule is the set; asking without it would only search the whole school for nothing.
    if (core.size() <= 1) return;
    std::size_t at = 0;
    while (at < core.size() && !ended_) {
      std::vector<int> trial = fixedPart;
      for (std::size_t k = 0; k < core.size(); ++k) {
        if (k != at) trial.push_back(core[k]);
      }
      const SolveResult result = solver_.solve(trial, kShrinkConflicts, stopQuestion(timed));
      if (result != SolveResult::Unsatisfiable) {
        ++at;
        continue;
      }
      std::vector<int> smaller;
      for (std::size_t k = 0; k < core.size(); ++k) {
        if (k != at && solver_.failed(core[k])) smaller.push_back(core[k]);
      }
      core = std::move(smaller);
    }
  }

  std::vector<std::string> words(const std::vector<int>& core, const ModelIndent& indent) const {
    std::vector<const RuleGroup*> groups;
    for (int literal : core) {
      if (const RuleGroup* group = model_.groupOf(literal)) groups.push_back(group);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const RuleGroup* a, const RuleGroup* b) { return a->kind < b->kind; });
    std::vector<std::string> texts;
    for (const RuleGroup* group : groups) {
      std::string text = model_.describe(*group, indent);
      if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(std::move(text));
    }
    if (texts.empty()) texts.push_back("no place in the school's week fits it");
    return texts;
  }

  SatSolver& solver_;
  CompletionModel& model_;
  std::function<bool()> stop_;
  std::function<bool()> stepOver_;
  std::vector<int> rulesOn_;
  std::vector<int> heldLiterals_;  // by indent, 0 until made
  std::vector<int> targets_;
  std::optional<Timetable> best_;
  bool ended_ = false;
  bool proven_ = false;
};

}  // namespace

std::string ShortIndentReason::why() const {
  if (searchEnded) return "the search for a place ended before it found one";
  return joined(rules);
}

std::string ShortIndentReason::text() const {
  std::string line = indent + ": " + std::to_string(missing()) + " of " + std::to_string(periods) +
                     (periods == 1 ? " period" : " periods") + " cannot be placed";
  const std::string because = why();
  return because.empty() ? line : line + ": " + because;
}

CompletionReport completeTimetable(WorkingSet& set, Store& store, const PlacementRules& rules,
                                   CompletionLimits limits) {
  CompletionReport report;
  const auto start = limits.clock.now();
  limits.progress.show(kCompletingLabel, set.TotalPeriods());
  int before = 0;
  for (int serial : set.batchOrder()) before += set.SRLALLO[serial];
  limits.progress.step(before);
  if (limits.stopRequested || limits.progress.pump()) {
    limits.stopRequested = true;
    report.stopped = true;
    return report;
  }

  const Timetable held = heldBlocks(set);
  std::map<int, int> heldPeriods;
  for (int serial : set.batchOrder()) heldPeriods[serial] = set.SRLALLO[serial];
  release(set, held);

  const ItemFacts facts = readFacts(store, set.dimensions().school);
  SatSolver solver;
  CompletionModel model(solver, set, rules, facts, held, RuleLiterals::Fixed);
  auto stop = [&] {
    if (limits.stopRequested) return true;
    if (limits.clock.now() - start >= limits.limit) {
      report.timedOut = true;
      return true;
    }
    if (limits.progress.pump()) limits.stopRequested = true;
    return limits.stopRequested;
  };
  Search search(solver, model, stop);
  std::optional<Timetable> found = search.complete();
  std::map<int, std::vector<std::string>> reasons;
  if (!found && search.proven() && !search.ended()) {
    // Over-full. As many periods as the rules allow may take half of what is left, and no more than
    // `kRelaxationLimit`; the questions of `explain` have the rest.
    const auto relaxUntil =
        limits.clock.now() + std::min<std::chrono::steady_clock::duration>(
                                 (limits.limit - (limits.clock.now() - start)) / 2, kRelaxationLimit);
    search.limitStep([&] { return limits.clock.now() >= relaxUntil; });
    found = search.mostPlaced();
    search.limitStep({});
    if (found && !search.ended()) {
      // Why the rest stays short: the same model again, with every rule a group the solver can
      // leave out.
      SatSolver relaxable;
      CompletionModel named(relaxable, set, rules, facts, held, RuleLiterals::Assumable);
      Search relaxing(relaxable, named, stop);
      relaxing.adopt(search.targets(), *found);
      reasons = relaxing.explain(limits.clock, std::min(start + limits.limit, limits.clock.now() + limits.explainLimit));
      found = relaxing.best();
    }
  }
  if (limits.stopRequested) {
    report.stopped = true;
    report.timedOut = false;
    place(set, held);
    return report;
  }
  place(set, found ? *found : held);

  // The run's totals follow the periods gained or given back.
  for (const ModelIndent& indent : model.indents()) {
    const int now = set.SRLALLO[indent.serial];
    const int change = now - heldPeriods[indent.serial];
    if (change != 0) set.addTotals(indent.hand, change);
    report.gained += change;
    if (now >= indent.periods) continue;
    ShortIndentReason reason{indent.serial, model.nameOf(indent), indent.periods, now, {}, false};
    if (auto because = reasons.find(indent.serial); because != reasons.end()) {
      reason.rules = because->second;
    } else if (now == indent.blocks * indent.hand.blockSize) {
      reason.rules = {"its count is not a whole number of blocks of " + std::to_string(indent.hand.blockSize)};
    } else {
      reason.searchEnded = true;
    }
    report.shortIndents.push_back(std::move(reason));
  }
  limits.progress.step(report.gained);
  return report;
}

}  // namespace tavrel::engine
