// The sample's senior school, imported and allocated the way "Allocate All" does it with a fixed
// seed, for the windows that chart or rearrange an allocated timetable.
#pragma once

#include "tests/app/support/allocation_data.h"

namespace tavrel::testing {

// The school's code, current; 0 when the import or the run failed.
inline int addAllocatedSampleSeniorSchool(ProgramStart& program) {
  const int school = addSampleSeniorSchool(program);
  if (school == 0) return 0;
  SilentProgress progress;
  SystemClock clock;
  program.prompter.answers = {true, true, true};  // the sample applies the continuity limit: go on
  engine::AllocationRun run(program.session(), engine::EnginePorts{program.prompter, progress, clock});
  run.settings().seed = 1;
  const engine::RunOutcome outcome = run.allocate();
  program.prompter.answers.clear();
  program.prompter.boxes.clear();
  return outcome.end == engine::RunEnd::Completed ? school : 0;
}

}  // namespace tavrel::testing
