// `tavrel-cli activate --school NAME`: "Ma&ke All Passive Indents Active" for a school. It asks
// "Ok to make indents active? " (answered by --yes or --no), ends with the window's closing line
// "<k>/<M> indents activated. " and names each indent that failed validation with its reason.
// Exit 1 when the question was answered No or any indent failed.
#include <CLI/CLI.hpp>
#include <string>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/school_option.h"
#include "core/indents/activation_report.h"
#include "core/indents/bulk_state_change.h"

namespace tavrel::cli {

namespace {

Status activate(shell::Application& application, const std::string& name, std::ostream& out) {
  auto school = selectSchoolToChange(application, name);
  if (!school) return Error{school.error()};
  store::Session& session = application.session();
  const std::vector<int> passive = indents::passiveIndents(session);
  // The window offers the command only when there is a passive indent; here nothing is asked then.
  if (passive.empty()) {
    out << *school << " has no passive indent to activate.\n";
    return {};
  }
  Prompter& prompter = application.ports().prompter;
  if (!prompter.ask(MessageKind::Warning, indents::kMakeActiveQuestion)) return Error{"Nothing was activated."};
  const indents::ActivationReport report = indents::activateAndReport(session, passive);
  prompter.info(indents::activationSummary(
      {static_cast<int>(report.activated.size()), static_cast<int>(passive.size())}));
  for (const auto& failure : report.failures) out << "Not activated: " << failure.text() << '\n';
  // The closing line has said how many failed.
  if (!report.failures.empty()) return Error{""};
  return {};
}

}  // namespace

void registerActivateCommand(CLI::App& tool, CliContext& context) {
  auto name = std::make_shared<std::string>();
  CLI::App* command = tool.add_subcommand(
      "activate",
      "Validate and activate every passive indent of a school (asks first); exit 1 when any fails validation");
  command->add_option("--school", *name, "Name of the school")->required()->type_name("NAME");
  command->callback([&context, name] {
    context.runWithApplication([&context, name](shell::Application& application) {
      return activate(application, *name, context.out());
    });
  });
}

}  // namespace tavrel::cli
