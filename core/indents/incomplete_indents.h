// The active indents of the current school that hold fewer periods than they ask for, as the
// allocation window names them at the end of a run that left some short: one line per indent,
// in the order the engine works through them (priority letter, subject, serial).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/store/session.h"

namespace tavrel::indents {

struct IncompleteIndent {
  int serial = 0;
  std::string description;  // "<class>, <resource>, <subject>, Regular" or ", Cluster(<size>)"
  std::string category;     // "SIMPLE", "CLUSTER", ...
  int missing = 0;          // periods not allocated
  int count = 0;            // periods the indent asks for
  // Why the engine could not place them; empty while no explanation was recorded.
  std::string reason;
};

std::vector<IncompleteIndent> incompleteIndents(store::Session& session);

// "<description> (<category>): <missing> of <count> periods not allocated", and the reason after
// a dash when there is one.
std::string incompleteLine(const IncompleteIndent& indent);

// The closing message of a run that left indents short: the counts as the completion message
// gives them, then the short indents, at most `listed` of them (the window lists them all).
//   "<done>/<total> periods allocated. <pct> % complete. Time elapsed: <h>:<m>:<s>.
//
//    <n> indent(s) remain incomplete:
//    <line>
//    ...
//    and <k> more, listed in the window."
std::string incompleteRunMessage(int done, int total, const std::string& elapsed,
                                 const std::vector<IncompleteIndent>& indents, std::size_t listed = 10);

}  // namespace tavrel::indents
