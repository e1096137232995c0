// The allocation engine's headers as the windows include them. The engine names its slot
// interface `slots`, which Qt defines as a keyword macro for its signal-and-slot syntax; the
// macro is set aside while the engine's headers are read, so that they can be read after any Qt
// header, and restored afterwards for the windows' own declarations.
#pragma once

#pragma push_macro("slots")
#undef slots
#include "core/engine/allocate_select.h"
#include "core/engine/allocation_assistance.h"
#include "core/engine/allocation_options.h"
#include "core/engine/allocation_run.h"
#include "core/engine/audit.h"
#include "core/engine/quick_save.h"
#include "core/indents/engine_allocator.h"
#include "core/indents/incomplete_indents.h"
#include "core/indents/single_allocation.h"
#pragma pop_macro("slots")
