// A thin, incremental SAT solver for the completion stage: CaDiCaL behind a small interface, with
// the cardinality encodings the timetable model needs. Literals are DIMACS integers (a variable v
// is v, its negation -v). Keeping CaDiCaL's header out of this one keeps it out of every file that
// includes the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tavrel::engine {

enum class SolveResult { Satisfiable, Unsatisfiable, Unknown };

class SatSolver {
 public:
  SatSolver();
  ~SatSolver();
  SatSolver(const SatSolver&) = delete;
  SatSolver& operator=(const SatSolver&) = delete;

  int newVariable();
  int variables() const { return variables_; }
  // A literal 0 in a clause stands for false and is left out (a rule that always holds, whose
  // negation guards the clause).
  void addClause(std::span<const int> literals);
  void addClause(std::initializer_list<int> literals) { addClause(std::span<const int>(literals.begin(), literals.size())); }

  // At most one of `literals` is true unless `guard` is false (0: always). Pairwise for up to 16
  // literals, a sequential counter for more.
  void atMostOne(std::span<const int> literals, int guard = 0);

  // A totaliser over `literals` counting up to `bound`: element k - 1 of the answer is true when at
  // least k of them are (and, with `exact`, only then). Literals beyond the bound are not counted
  // apart: reaching the bound is all the caller can ask.
  std::vector<int> countUpTo(std::span<const int> literals, int bound, bool exact);

  // Solves under `assumptions`. `conflictBudget` > 0 gives up (Unknown) after that many conflicts;
  // `stop` is asked now and then and, when it answers true, the solve gives up (Unknown) too.
  SolveResult solve(std::span<const int> assumptions, std::int64_t conflictBudget = 0,
                    const std::function<bool()>& stop = {});

  // After Satisfiable: the value of a literal.
  bool value(int literal) const;
  // After Unsatisfiable: whether an assumption took part in the refutation.
  bool failed(int assumption) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int variables_ = 0;
  std::vector<int> clause_;
};

}  // namespace tavrel::engine
