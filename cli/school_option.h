// The `--school NAME` option of the commands that work on one school.
#pragma once

#include <optional>
#include <string>

#include "core/shell/application.h"
#include "core/store/tables.h"
#include "core/util/result.h"

namespace tavrel::cli {

// The school of that name, whatever the case it is typed in (names are kept in upper case).
std::optional<store::TSchl> schoolNamed(store::Store& store, const std::string& name);

// The name as typed, safe to print: cut short, control characters shown as U+FFFD.
std::string typedName(const std::string& name);

// Makes the school of that name current; its name back, or the refusal.
Result<std::string> selectSchool(shell::Application& application, const std::string& name);

// The same for a command that changes the school, as a window of the desktop program opens: when
// the school's allocation run was stopped, the person is first asked whether to resume it
// (`rsumechk`). Yes leaves the school untouched and the command is refused, with the command that
// resumes the run; No discards the stopped run for good (restoring the timetable when the run had
// begun writing it) and the command goes on with the school current.
Result<std::string> selectSchoolToChange(shell::Application& application, const std::string& name);

}  // namespace tavrel::cli
