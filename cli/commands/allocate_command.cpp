// `tavrel-cli allocate`: "Allocate All" for one school, as the allocation window runs it, with the
// run's seed and the rearrangement's time limit at hand. `--resume` continues a stopped run;
// `--no-complete` leaves out the completion stage. Each indent left short gets a line saying why.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/run_choices.h"
#include "cli/school_option.h"
#include "core/engine/allocation_run.h"

namespace tavrel::cli {

namespace {

// CLI11 fills these fields while parsing, and `allocate` reads them later from the callback.
struct AllocateOptions {
  std::string school;
  RunChoices run;
  bool resume = false;
  bool noComplete = false;
  bool clusterPermission = false;
};

// This is a truncating integer percentage, and the product is widened to long before multiplying.
// For example, 7 of 9 gives 700 / 9 = 77. A total of zero gives 0 instead of dividing by zero.
int percent(int count, int total) {
  return total > 0 ? static_cast<int>(static_cast<long>(count) * 100 / total) : 0;
}

Status allocate(shell::Application& application, const AllocateOptions& options, std::ostream& out) {
  // The school is chosen by name first; an unknown name ends the command before any run is built.
  auto school = selectSchool(application, options.school);
  if (!school) return Error{school.error()};
  engine::RunSettings settings;
  settings.seed = options.run.seed;
  // The rearrangement limit comes from the shared run choices, alongside the seed.
  settings.rearrangeLimit = options.run.rearrangeLimit();
  settings.complete = !options.noComplete;
  settings.clusterPermission = options.clusterPermission;
  engine::AllocationRun run(application.session(), enginePorts(application), settings);
  // Resumability is checked before anything runs, so asking to resume a school with no stopped run
  // changes nothing.
  if (options.resume && !run.resumeEnabled()) {
    return Error{*school + " has no stopped allocation to resume."};
  }
  const engine::RunOutcome outcome = options.resume ? run.resume() : run.allocate();
  // Declined, Refused and Stopped all return an error, which gives exit 1; only Completed goes on
  // to print the results.
  switch (outcome.end) {
    case engine::RunEnd::Declined:
      return Error{"Nothing was allocated."};
    case engine::RunEnd::Refused:
      return Error{"Nothing was allocated."};
    case engine::RunEnd::Stopped:
      return Error{"Stopped. The run was quick-saved; continue it with --resume."};
    case engine::RunEnd::Completed:
      break;
  }
  // The totals line looks like "90/100 periods allocated (90%), 10 failed."
  out << outcome.done << "/" << outcome.totalPeriods << " periods allocated ("
      << percent(outcome.done, outcome.totalPeriods) << "%), " << outcome.failed << " failed.\n";
  for (const engine::CategoryTally& tally : outcome.tallies) {
    // A tally whose category is empty is labelled "(no category)".
    out << "  " << (tally.category.empty() ? std::string("(no category)") : tally.category) << ": "
        << tally.allocated << " allocated, " << tally.failed << " failed\n";
  }
  // Each indent left short gets one line, in the order the outcome lists them.
  for (const engine::ShortIndentReason& reason : outcome.shortIndents) out << reason.text() << "\n";
  out << "Seed: " << outcome.seed << "\nTime elapsed: " << outcome.elapsed << "\n";
  return {};
}

}  // namespace

void registerAllocateCommand(CLI::App& tool, CliContext& context) {
  // The options live in a shared_ptr because the option bindings point into it and the callback,
  // which runs after this function returns, captures it to keep it alive.
  auto options = std::make_shared<AllocateOptions>();
  CLI::App* command = tool.add_subcommand(
      "allocate",
      "Allocate All: place every active indent of a school, rearranging for those that do not fit");
  command->add_option("--school", options->school, "Name of the school")->required()->type_name("NAME");
  addRunChoices(*command, options->run);
  command->add_flag("--resume", options->resume,
                    "Continue the school's stopped run instead of starting afresh");
  command->add_flag("--cluster-permission", options->clusterPermission,
                    "Apply Cluster Permission for Regular indents: periods of the same subject may follow "
                    "each other");
  command->add_flag("--no-complete", options->noComplete,
                    "Leave out the completion stage: no exact search for the periods the heuristic left "
                    "unplaced, and no reasons for them");
  // The command runs with the default DataUse::Write.
  command->callback([&context, options] {
    context.runWithApplication([&context, options](shell::Application& application) {
      return allocate(application, *options, context.out());
    });
  });
}

}  // namespace tavrel::cli
