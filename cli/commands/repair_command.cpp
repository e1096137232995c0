// `tavrel-cli repair --school NAME`: "Statistics &Diagnostics/ Repair" for one school. Its opening
// question and the corrections it offers for single indents are answered by --yes or --no; without
// either the command stops at the first of them.
#include <CLI/CLI.hpp>
#include <string>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/school_option.h"
#include "core/indents/engine_allocator.h"
#include "core/indents/statistics_repair.h"

namespace tavrel::cli {

namespace {

Status repair(shell::Application& application, const std::string& name, std::ostream& out) {
  auto school = selectSchoolToChange(application, name);
  if (!school) return Error{school.error()};
  // A corrected indent with periods placed is allocated afresh by the engine.
  indents::EngineAllocator allocator(application.ports().progress, application.ports().clock);
  auto report = indents::statisticsRepair(application.session(), application.ports().progress, allocator);
  if (!report) return Error{"The repair was not run."};
  out << *school << ": " << report->recordsRewritten << " record(s) rewritten, " << report->correctionsMade
      << " of " << report->correctionsOffered << " indent correction(s) made.\n";
  for (const std::string& cell : report->strayCells) out << "Stray cell: " << cell << '\n';
  return {};
}

}  // namespace

void registerRepairCommand(CLI::App& tool, CliContext& context) {
  auto name = std::make_shared<std::string>();
  CLI::App* command = tool.add_subcommand(
      "repair",
      "Recount every counter of a school from its timetable and indents and rewrite those that differ (asks first)");
  command->add_option("--school", *name, "Name of the school")->required()->type_name("NAME");
  command->callback([&context, name] {
    context.runWithApplication([&context, name](shell::Application& application) {
      return repair(application, *name, context.out());
    });
  });
}

}  // namespace tavrel::cli
