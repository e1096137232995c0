#include "cli/run_choices.h"

namespace tavrel::cli {

namespace {

// A number of seconds from 0 to a day. 0 stops each pass of the rearrangement at once, so only what
// fits directly is placed; the upper end keeps the limit a duration the clock can hold.
std::string checkSeconds(std::string& text) {
  double seconds = -1;
  const bool number = CLI::detail::lexical_cast(text, seconds);
  if (number && seconds >= 0 && seconds <= RunChoices::kMostSeconds) return {};
  return text + " is not a number of seconds from 0 (no rearrangement) to " +
         std::to_string(static_cast<int>(RunChoices::kMostSeconds));
}

}  // namespace

void addRunChoices(CLI::App& command, RunChoices& choices) {
  command.add_option("--seed", choices.seed, "Seed of the run's random draws (default: from the clock)")
      ->type_name("N");
  command
      .add_option("--time-limit", choices.timeLimit,
                  "Most seconds each pass of the rearrangement may take for one indent, 0 for no "
                  "rearrangement (default: 180)")
      ->type_name("SECONDS")
      ->check(CLI::Validator(checkSeconds, ""));
}

engine::EnginePorts enginePorts(shell::Application& application) {
  const shell::Ports ports = application.ports();
  return engine::EnginePorts{ports.prompter, ports.progress, ports.clock};
}

}  // namespace tavrel::cli
