// Making many indents active or passive at once, from the institution view (the whole school) or
// the school view (one class, resource or subject). Validation and activation run silently; an
// indent that fails stays passive and is counted.
#pragma once

#include <optional>
#include <string>

#include "core/indents/indent_scope.h"
#include "core/ports/progress.h"

namespace tavrel::indents {

struct BulkCount {
  int done = 0;
  int of = 0;  // the indents the command set out to change
};

// The question a person is asked before passive indents are made active.
inline constexpr const char* kMakeActiveQuestion = "Ok to make indents active? ";

// The closing line of making indents active: "<k>/<M> indents activated. " and, when some stayed
// passive, "<M - k> failed validation.", as in "7/10 indents activated. 3 failed validation.".
std::string activationSummary(const BulkCount& count);

// `MakeActive1Click`: validates and activates the scope's passive indents in serial order. A person
// is asked `kMakeActiveQuestion` first and told `activationSummary`. Nothing when the question was
// answered No.
std::optional<BulkCount> MakeActive1Click(store::Session& session, Progress& progress,
                                          const IndentScope& scope, BulkCaller caller);

enum class PassiveMode { MakePassive, Delete };

// `MakePassive1Click`: makes the scope's active indents passive, or deletes them, and then sets the
// per-day limits of the scope back to 1 (never below what active indents outside the scope still
// need). With a resource scope the subject limits reset are those of the classes and subjects of
// the scope's indents; with a subject scope, the resource limits of their classes and resources:
// limits of items that the scope has nothing to do with are left alone.
std::optional<BulkCount> MakePassive1Click(store::Session& session, Progress& progress,
                                           const IndentScope& scope, PassiveMode mode, BulkCaller caller);

}  // namespace tavrel::indents
