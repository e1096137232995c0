// A school document as a FET file, so that FET can be given the same problem Tavrel allocates:
// classes become students years (a group class lists its member classes on each activity),
// resources teachers (a group resource lists its members), each indent one split activity of
// single hours or of blocks, and availability, per-day and sequence limits, one-per-day, subject
// limits and allocation constraints the matching FET constraints at 100 %. A group class or group
// resource is no students set or teacher of the file: its availability becomes its activities'
// preferred slots, and a group class's subject limit a tag only its activities carry, bounded for
// each member class. Without the cluster permission, the adjacency rule (no period of the same
// subject, or of a variant of it, right before or after a regular period in its class's day)
// becomes FET's minimum gap of one hour between the activities it keeps apart.
#pragma once

#include <string>
#include <vector>

#include "core/exchange/school_document.h"

namespace tavrel::exchange {

struct FetExport {
  std::string text;
  std::vector<std::string> leftOut;  // what FET was not told, one line each
};

// `clusterPermission`: the run FET stands in for allocates with "Apply Cluster Permission for Regular
// indents" on, which lifts the adjacency rule.
FetExport toFet(const SchoolDocument& document, bool clusterPermission = false);

}  // namespace tavrel::exchange
