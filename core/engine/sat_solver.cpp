#include "core/engine/sat_solver.h"

#include <cadical.hpp>

#include <algorithm>
#include <optional>

namespace tavrel::engine {

namespace {

// CaDiCaL asks its terminator very often; the caller's question (a clock reading, an event pump)
// is asked only every so many times.
constexpr int kAsksPerStopQuestion = 64;

// Up to this many literals, at most one of them is said pair by pair: binary clauses, which the
// solver propagates fastest, and no helper variables for it to branch on. Measured on real schools,
// the completion's hard searches took a third to half the time of a sequential counter's.
constexpr std::size_t kPairwiseUpTo = 16;

class StopQuestion final : public CaDiCaL::Terminator {
 public:
  explicit StopQuestion(const std::function<bool()>& stop) : stop_(stop) {}
  bool terminate() override {
    if (stopped_) return true;
    if (asks_++ % kAsksPerStopQuestion != 0) return false;
    stopped_ = stop_();
    return stopped_;
  }

 private:
  const std::function<bool()>& stop_;
  int asks_ = 0;
  bool stopped_ = false;
};

}  // namespace

struct SatSolver::Impl {
  CaDiCaL::Solver solver;
};

SatSolver::SatSolver() : impl_(std::make_unique<Impl>()) {
  impl_->solver.set("quiet", 1);  // no report lines on standard output
  // Target phases in both modes of the search, not only the stable one: the timetables asked for
  // are satisfiable far more often than not, and keeping the best assignment so far is what finds
  // them (on real schools two to ten times faster than the default).
  impl_->solver.set("target", 2);
}
SatSolver::~SatSolver() = default;

int SatSolver::newVariable() {
  return ++variables_;
}

void SatSolver::addClause(std::span<const int> literals) {
  for (int literal : literals) {
    if (literal != 0) impl_->solver.add(literal);
  }
  impl_->solver.add(0);
}

void SatSolver::atMostOne(std::span<const int> literals, int guard) {
  const std::size_t n = literals.size();
  if (n <= 1) return;
  if (n <= kPairwiseUpTo) {
    // A guard of 0 is a literal 0, which `addClause` leaves out.
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i + 1; j < n; ++j) addClause({-guard, -literals[i], -literals[j]});
    }
    return;
  }
  // s_i: one of the first i literals is true.
  int previous = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int x = literals[i];
    if (previous != 0) addClause({-guard, -x, -previous});
    if (i + 1 == n) break;
    const int s = newVariable();
    addClause({-x, s});
    if (previous != 0) addClause({-previous, s});
    previous = s;
  }
}

std::vector<int> SatSolver::countUpTo(std::span<const int> literals, int bound, bool exact) {
  if (bound <= 0 || literals.empty()) return {};
  if (literals.size() == 1) return {literals.front()};
  const std::size_t half = literals.size() / 2;
  const std::vector<int> a = countUpTo(literals.subspan(0, half), bound, exact);
  const std::vector<int> b = countUpTo(literals.subspan(half), bound, exact);
  const int size = std::min<int>(bound, static_cast<int>(a.size() + b.size()));
  std::vector<int> r(static_cast<std::size_t>(size));
  for (int& out : r) out = newVariable();
  const int na = static_cast<int>(a.size());
  const int nb = static_cast<int>(b.size());
  std::vector<int> clause;
  // Upward: i of a and j of b make at least i + j.
  for (int i = 0; i <= na; ++i) {
    for (int j = 0; j <= nb; ++j) {
      if (i + j == 0) continue;
      clause.clear();
      if (i > 0) clause.push_back(-a[static_cast<std::size_t>(i - 1)]);
      if (j > 0) clause.push_back(-b[static_cast<std::size_t>(j - 1)]);
      clause.push_back(r[static_cast<std::size_t>(std::min(i + j, size) - 1)]);
      addClause(clause);
    }
  }
  if (!exact) return r;
  // Downward: fewer than i + 1 of a and fewer than j + 1 of b make fewer than i + j + 1.
  for (int i = 0; i <= na; ++i) {
    for (int j = 0; j <= nb; ++j) {
      if (i + j + 1 > size) continue;
      clause.clear();
      if (i < na) clause.push_back(a[static_cast<std::size_t>(i)]);
      if (j < nb) clause.push_back(b[static_cast<std::size_t>(j)]);
      clause.push_back(-r[static_cast<std::size_t>(i + j)]);
      addClause(clause);
    }
  }
  return r;
}

SolveResult SatSolver::solve(std::span<const int> assumptions, std::int64_t conflictBudget,
                             const std::function<bool()>& stop) {
  for (int literal : assumptions) impl_->solver.assume(literal);
  if (conflictBudget > 0) {
    impl_->solver.limit("conflicts", static_cast<int>(std::min<std::int64_t>(conflictBudget, 1 << 30)));
  }
  std::optional<StopQuestion> question;
  if (stop) {
    question.emplace(stop);
    impl_->solver.connect_terminator(&*question);
  }
  const int answer = impl_->solver.solve();
  if (stop) impl_->solver.disconnect_terminator();
  if (answer == 10) return SolveResult::Satisfiable;
  if (answer == 20) return SolveResult::Unsatisfiable;
  return SolveResult::Unknown;
}

bool SatSolver::value(int literal) const {
  return impl_->solver.val(literal) > 0;
}

bool SatSolver::failed(int assumption) const {
  return impl_->solver.failed(assumption);
}

}  // namespace tavrel::engine
