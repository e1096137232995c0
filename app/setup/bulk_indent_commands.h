// The core's bulk commands on indents and timetables, for the windows that offer them (the school
// view for one item, the institution view for a school). Qt defines `slots` as a keyword macro,
// which the indent headers use as an ordinary name; it is set aside while they are read.
#pragma once

#pragma push_macro("slots")
#undef slots
#include "core/indents/bulk_deletion.h"
#include "core/indents/bulk_state_change.h"
#include "core/indents/engine_allocator.h"
#include "core/indents/school_availability.h"
#include "core/indents/statistics_repair.h"
#include "core/indents/timetable_undo.h"
#pragma pop_macro("slots")
