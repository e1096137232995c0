// `tavrel-cli proxy` and `tavrel-cli unproxy`: the proxy window's run without the window. `proxy`
// moves the allocated periods of an absent resource or class to the substitutes named, in the order
// named; `unproxy` gives the periods of its proxies back. Both print the Results window's lines.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/run_choices.h"
#include "cli/school_option.h"
#include "core/proxy/cell_table.h"
#include "core/proxy/proxy_items.h"
#include "core/proxy/proxy_results.h"
#include "core/proxy/proxy_run.h"

namespace tavrel::cli {

namespace {

// Each subcommand has its own object. substitutes and sameSubject are bound only for proxy, so
// they stay empty or false for unproxy.
struct ProxyCommandOptions {
  std::string school;
  std::string resource;
  std::string cls;
  std::vector<std::string> substitutes;
  std::string days;     // "1,2": the proxy constraint's days
  std::string periods;  // its periods
  bool noShuffle = false;
  bool sameSubject = false;
  bool anywhere = false;
  RunChoices run;
};

// "1,3" as the stored list ",1,3".
std::optional<std::string> encodedList(const std::string& members) {
  // An empty option gives no constraint at all rather than a bare ",".
  if (members.empty()) return std::nullopt;
  return "," + members;
}

// The search is linear and names must match exactly. The first item with the name wins, and a name
// that is absent gives nullopt.
std::optional<int> codeOf(const std::vector<proxy::Item>& items, const std::string& name) {
  for (const proxy::Item& item : items)
    if (item.name == name) return item.code;
  return std::nullopt;
}

std::string kindWord(proxy::ItemKind kind) {
  return kind == proxy::ItemKind::Class ? "class" : "resource";
}

// Every name is resolved and the selection is confirmed before runProxy, so an unknown item or
// substitute fails without changing the timetable.
Status runProxyCommand(shell::Application& application, const ProxyCommandOptions& options,
                       proxy::Operation operation, std::ostream& out) {
  // The school code is read from the session after this selection.
  auto school = selectSchoolToChange(application, options.school);
  if (!school) return Error{school.error()};
  store::Session& session = application.session();
  store::Store& store = application.store();
  const int code = session.schoolCode();
  // This is checked after the school, so an unknown school is reported first. The parser already
  // rejects giving both options.
  if (options.resource.empty() && options.cls.empty())
    return Error{"Name the item with --resource or --class."};
  // Giving --class chooses the class kind; otherwise the resource named by --resource is used.
  const proxy::ItemKind kind = options.cls.empty() ? proxy::ItemKind::Resource : proxy::ItemKind::Class;
  const std::string& absentName = options.cls.empty() ? options.resource : options.cls;

  // The item is looked up only among those that absentItems offers for this operation. So an
  // existing item with nothing to proxy, or nothing to undo, gets the error below rather than a
  // "no such name" error.
  const auto absent = codeOf(proxy::absentItems(store, code, operation, kind), absentName);
  if (!absent) {
    return Error{operation == proxy::Operation::Proxy ? absentName + " has no allocated period to proxy."
                                                      : absentName + " has no proxy to undo."};
  }
  std::vector<int> substitutes;
  // Candidates are listed once and each --by name is matched against them in the order given,
  // which becomes the substitutes' priority. For unproxy the list is empty and this loop does
  // nothing.
  const auto candidates = proxy::candidates(store, code, kind, *absent, proxy::CandidateFilter::All);
  for (const std::string& name : options.substitutes) {
    const auto substitute = codeOf(candidates, name);
    if (!substitute) return Error{"There is no other " + kindWord(kind) + " named " + name + "."};
    substitutes.push_back(*substitute);
  }

  // The session's view kind is set to match the item kind before the cell table is built and
  // confirmed against the session.
  session.viewKind = proxy::viewKindOf(kind);
  const proxy::CellSelection selection{.constraintDays = encodedList(options.days),
                                       .constraintPeriods = encodedList(options.periods)};
  const proxy::CellTable cells = proxy::CellTable::build(store, code, operation, kind, *absent, selection);
  // A selection that is not confirmed leaves everything unchanged and is reported like a refused
  // run.
  if (!cells.confirmSelection(session)) return Error{"Nothing was proxied."};

  proxy::ProxyOptions settings;
  // The flags are negations: shuffling and keeping the same period and day are on unless
  // --no-shuffle or --anywhere is given.
  settings.shuffle = !options.noShuffle;
  settings.sameSubject = options.sameSubject;
  settings.samePeriod = !options.anywhere;
  // The seed and the rearrange limit come from the shared run choices added by addRunChoices.
  settings.seed = options.run.seed;
  settings.rearrangeLimit = options.run.rearrangeLimit();
  const proxy::ProxyOutcome outcome =
      proxy::runProxy(session, enginePorts(application), cells, substitutes, settings);
  if (outcome.refused) return Error{"Nothing was proxied."};

  // The results are printed even when the run stopped. The stop only turns the exit status into an
  // error after these lines are written.
  const proxy::ProxyResults results = proxy::resultsOf(store, code, operation, outcome);
  for (const std::string& line : results.textLines()) out << line << "\n";
  if (outcome.stopped) return Error{"Stopped after the indent in hand."};
  return {};
}

// The same builder serves both operations, adding --by and --same-subject only when proxying. Each
// subcommand gets its own options object, held by its callback.
CLI::App* addProxySubcommand(CLI::App& tool, CliContext& context, proxy::Operation operation) {
  const bool proxying = operation == proxy::Operation::Proxy;
  auto options = std::make_shared<ProxyCommandOptions>();
  CLI::App* command = tool.add_subcommand(
      proxying ? "proxy" : "unproxy",
      proxying ? "Proxy: move the allocated periods of an absent resource or class to substitutes"
               : "Undo Proxy: give the periods proxied for a resource or class back to it");
  command->add_option("--school", options->school, "Name of the school")->required()->type_name("NAME");
  auto* resource = command
                       ->add_option("--resource", options->resource,
                                    proxying ? "The absent resource" : "The resource whose proxies to undo")
                       ->type_name("NAME");
  auto* cls = command
                  ->add_option("--class", options->cls,
                               proxying ? "The absent class" : "The class whose proxies to undo")
                  ->type_name("NAME");
  // Giving both options is rejected here; giving neither is left to runProxyCommand.
  resource->excludes(cls);
  if (proxying) {
    // --by can be repeated. Its values are collected in the order typed, which runProxyCommand
    // keeps as the priority.
    command
        ->add_option("--by", options->substitutes,
                     "A substitute of the same kind; repeat it, in order of priority")
        ->required()
        ->type_name("NAME");
    command->add_flag("--same-subject", options->sameSubject,
                      "Only substitutes that engage the subject of the period");
  }
  command->add_option("--days", options->days, "Only periods on these days of the cycle, e.g. 1,2")
      ->type_name("LIST");
  command->add_option("--periods", options->periods, "Only these periods of the day, e.g. 1,2,3")
      ->type_name("LIST");
  command->add_flag("--anywhere", options->anywhere,
                    proxying ? "Allocate anywhere in the week, not only at the same period and day"
                             : "Restore anywhere in the week, not only at the same period and day");
  command->add_flag("--no-shuffle", options->noShuffle, "Do not shuffle the timetable to make room");
  addRunChoices(*command, options->run);
  // operation is captured by value, so each subcommand's callback keeps its own.
  command->callback([&context, options, operation] {
    context.runWithApplication([&context, options, operation](shell::Application& application) {
      return runProxyCommand(application, *options, operation, context.out());
    });
  });
  return command;
}

}  // namespace

// The same builder is called once per operation, so proxy and unproxy share every option except
// the proxy-only ones.
void registerProxyCommands(CLI::App& tool, CliContext& context) {
  addProxySubcommand(tool, context, proxy::Operation::Proxy);
  addProxySubcommand(tool, context, proxy::Operation::UndoProxy);
}

}  // namespace tavrel::cli
