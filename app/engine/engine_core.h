// The one place the windows read the core headers that name something `slots` — the allocation
// engine (its slot interface), the indent commands (the slots an indent may take) and what reads
// them (the proxy, the indent window's grids and panel). Qt defines
// `slots` as a keyword macro for its signal-and-slot syntax; the macro is set aside while these
// headers are read, so that they can be read after any Qt header, and restored afterwards for the
// windows' own declarations. A window that needs another such header adds it here.
#pragma once

#pragma push_macro("slots")
#undef slots
#include "core/engine/allocate_select.h"
#include "core/engine/allocation_assistance.h"
#include "core/engine/allocation_options.h"
#include "core/engine/allocation_run.h"
#include "core/engine/audit.h"
#include "core/engine/quick_save.h"
#include "core/indents/activation.h"
#include "core/indents/allocation_undo.h"
#include "core/indents/bulk_deletion.h"
#include "core/indents/bulk_state_change.h"
#include "core/indents/deactivation.h"
#include "core/indents/engine_allocator.h"
#include "core/indents/field_checks.h"
#include "core/indents/incomplete_indents.h"
#include "core/indents/indent_creation.h"
#include "core/indents/indent_facts.h"
#include "core/indents/indent_grids.h"
#include "core/indents/indent_panel.h"
#include "core/indents/indent_table.h"
#include "core/indents/school_availability.h"
#include "core/indents/single_allocation.h"
#include "core/indents/statistics_repair.h"
#include "core/indents/timetable_undo.h"
#include "core/indents/validation.h"
#include "core/indents/viewed_item.h"
#include "core/proxy/cell_table.h"
#include "core/proxy/proxy_items.h"
#include "core/proxy/proxy_records.h"
#include "core/proxy/proxy_results.h"
#include "core/proxy/proxy_run.h"
#include "core/proxy/results_charts.h"
#include "core/proxy/substitute_list.h"
#include "core/reports/report_options.h"
#include "core/setup/constraint_derivation.h"
#pragma pop_macro("slots")
