// The completion stage of "Allocate All": when active indents are still short after the batch and
// the re-attempt pass, an exact search over the school's rules places every period that can be
// placed, and says in plain words why the others cannot.
//
// How it searches. The heuristic's timetable is taken out of the working set and kept as the
// solver's preferred answer; the school becomes one SAT problem (completion_model.h) whose clauses
// come from the same rule predicates the placement checks and the audit use. The stage first frees
// only the short indents (the rest held where they are); each refusal of the solver names the held
// places it needed, and exactly those indents are freed next; a refusal that needs none proves the
// demand impossible for the whole school. A neighbourhood the solver cannot settle in its conflicts
// grows by the rows around it, and the last step is the whole school. When no timetable holds
// every period, it places as many as it can (each relaxation forced by a conflict the solver
// proved) and, for each indent left short, shrinks the rules in conflict to a minimal set and words
// them (within a small budget of time, after which the rules that leave no room with the periods
// around the indent held are the reason). The answer goes back into the working set through the
// normal placement (`Allocate`), so the run's write-back and the audit see it like any other.
//
// Stop and the time limit end the search; the working set then holds the heuristic's timetable
// again, unchanged.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/engine/slots.h"
#include "core/engine/working_set.h"
#include "core/ports/clock.h"
#include "core/ports/progress.h"
#include "core/store/store.h"

namespace tavrel::engine {

// Why an indent stays short after the run, for the tool's lines, the allocation windows and the
// assistance. One per indent that ends short, in batch order.
//
//   serial     the indent (`ASERIALNO`)
//   indent     "<class> <subject> <resource>", by name
//   periods    the periods the indent asks for (`ANOOFLEC`)
//   placed     the periods it holds at the end of the run
//   rules      the conflicting rules, each in plain words ("SMITH is available on 3 days (part
//              time)", "the indent is one per day"): together they leave no room for one more
//              period, and none of them can be left out (a minimal conflicting set). When the
//              whole school's question could not be settled in its share of the time, the rules
//              that leave no room while the other periods stay where they are, ending with "the
//              periods around it could not be moved in the time given". Empty when the search
//              ended before it could tell (Stop or the stage's time limit): `searchEnded` says so.
//   text()     the line the tool prints: "7B MATHS SMITH: 2 of 5 periods cannot be placed: SMITH is
//              available on 3 days (part time) and the indent is one per day"
struct ShortIndentReason {
  int serial = 0;
  std::string indent;
  int periods = 0;
  int placed = 0;
  std::vector<std::string> rules;
  bool searchEnded = false;

  int missing() const { return periods - placed; }
  // The rules in conflict joined ("SMITH is available on 3 days (part time) and the indent is one
  // per day"), or "the search for a place ended before it found one"; empty when neither is known.
  std::string why() const;
  std::string text() const;
};

struct CompletionLimits {
  const Clock& clock;
  Progress& progress;
  std::chrono::steady_clock::duration limit;  // for the whole stage
  bool& stopRequested;                         // set when Stop was pressed during the stage
  // What the questions of the reasons may spend together: a person waits for them at the end of
  // the run. A question its share cannot settle is answered with the rules that leave no room
  // while the periods around the indent stay where they are.
  std::chrono::steady_clock::duration explainLimit = std::chrono::seconds(4);
};

struct CompletionReport {
  bool stopped = false;    // Stop: the working set holds the heuristic's timetable again
  bool timedOut = false;   // the time limit ended the search before it finished
  int gained = 0;          // periods placed beyond the heuristic's (may be 0)
  std::vector<ShortIndentReason> shortIndents;
};

// Runs the stage over the loaded working set of a run with `rules`. `store` gives the names of
// the school's items and the resources' week limits. Reports progress as "Completing...".
CompletionReport completeTimetable(WorkingSet& set, store::Store& store, const PlacementRules& rules,
                                   CompletionLimits limits);

// The label the stage shows while it searches.
inline constexpr const char* kCompletingLabel = "Completing...";

}  // namespace tavrel::engine
