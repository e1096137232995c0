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

}  // namespace tavrel::cli
