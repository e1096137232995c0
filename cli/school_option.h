// The `--school NAME` option of the commands that work on one school.
#pragma once

#include <string>

#include "core/shell/application.h"
#include "core/util/result.h"

namespace tavrel::cli {

// Makes the school of that name current; its name back, or the refusal.
Result<std::string> selectSchool(shell::Application& application, const std::string& name);

// The same for a command that changes the school, as a window of the desktop program opens: when
// the school's allocation run was stopped, the person is first asked whether to resume it
// (`rsumechk`). Yes leaves the school untouched and the command is refused, with the command that
// resumes the run; No discards the stopped run for good (restoring the timetable when the run had
// begun writing it) and the command goes on with the school current.
Result<std::string> selectSchoolToChange(shell::Application& application, const std::string& name);

}  // namespace tavrel::cli
