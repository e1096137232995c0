// What the indent window's caption and edit panel show beside the indent's own fields: the
// caption of the view, the duplicate options a new indent may take from the indent in hand, the
// conditions of its constraint, and the per-day and per-week limits of an active indent (its
// class's limits for its subject and resource, and its resource's own), which are edited in
// place while the indent stays active.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/indents/field_checks.h"
#include "core/indents/indent_creation.h"
#include "core/setup/constraint_derivation.h"
#include "core/store/session.h"

namespace tavrel::indents {

// The viewed class's, resource's or subject's name.
std::string viewedName(store::Store& store, int school, IndentView view);
// School name + " - Class View (" (" - Resource View (", " - Subject View (") + viewed name + ")".
std::string indentWindowCaption(store::Store& store, int school, IndentView view);

// Which "Passive Grid Duplicate:" options the indent in hand offers: a dimension only when the
// indent has a value for it, "Count" when it asks for periods, "Constraint" when it has one, the
// recess box when its `ARECESS` is "N". None without an indent in hand.
struct DuplicateAvailability {
  bool cls = false;
  bool resource = false;
  bool subject = false;
  bool count = false;
  bool constraint = false;
  bool recessPermissible = false;
};
DuplicateAvailability duplicateAvailability(const std::optional<store::TAlloc>& current);
// The recess box's caption: "One per day" for a regular indent, else "Recess Permissible".
std::string recessOptionCaption(const std::optional<store::TAlloc>& current);

// The lines of the "Constraint :" list; empty (the list hidden) for an indent without constraint.
std::vector<std::string> constraintDisplay(const store::TAlloc& indent);

// Writes the constraint window's values into the indent being edited (`AsgnDefault`); the panel
// saves it with the rest of the indent.
void applyConstraint(store::TAlloc& indent, const setup::ConstraintValues& values);

// The limit panel of an active indent.
struct ActiveIndentLimits {
  int subjectPerDay = 0;   // `SOCCURENCE` of the class for the subject
  int resourcePerDay = 0;  // `TOCCURENCE` of the class for the resource
  int resourceDay = 0;     // `TMAXLEC`
  int resourceWeek = 0;    // `TMAXLECWK`
  int resourceSequence = 0;  // `TMAXCON`
};
// Reads the limits, first giving the class a limit row for the subject (resource) from the
// institution's defaults (`IDSUL_CLASS`, `IDTUL_CLASS`) when it has none, committed at once.
ActiveIndentLimits limitsOfActiveIndent(store::Session& session, int serial);

// Stores a checked value (`checkIndentField`) of one of the resource's own limits, `TMAXLEC`,
// `TMAXLECWK` or `TMAXCON`.
void storeResourceLimit(store::Session& session, int resourceCode, IndentField field, int value);

}  // namespace tavrel::indents
