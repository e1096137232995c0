// `tavrel-cli export --school NAME FILE`: one school as an exchange file (JSON).
#include <CLI/CLI.hpp>
#include <fstream>
#include <string>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/school_option.h"
#include "core/exchange/export_school.h"

namespace tavrel::cli {

// The options live behind a shared pointer so that the parser, which fills them, and the callback,
// which reads them later, use the same storage after this function has returned.
void registerExportCommand(CLI::App& tool, CliContext& context) {
  struct Options {
    std::string school;
    std::string file;
  };
  auto options = std::make_shared<Options>();
  CLI::App* sub =
      tool.add_subcommand("export", "Write one school to an exchange file (JSON; '-' for standard output)");
  sub->add_option("--school", options->school, "Name of the school")->required();
  sub->add_option("file", options->file, "File to write")->required();
  sub->callback([&context, options] {
    context.runWithApplication(
        [&context, options](shell::Application& application) -> Status {
          auto school = schoolNamed(application.store(), options->school);
          // A missing school fails before any file is opened, so a wrong name never truncates an
          // existing output file.
          if (!school) return Error{"There is no school named " + typedName(options->school) + "."};
          const std::string text =
              exchange::toJson(exchange::exportSchool(application.store(), school->SCHOOLCODE));
          // '-' is the only special name: the JSON goes to the context's output stream, and no
          // file is created.
          if (options->file == "-") {
            context.out() << text;
            return {};
          }
          // trunc replaces any earlier content. binary writes the JSON bytes without newline
          // translation.
          std::ofstream out(options->file, std::ios::binary | std::ios::trunc);
          out << text;
          // Closing before the check lets a write error that surfaces while flushing on close set
          // the fail state and be reported.
          out.close();
          if (!out) return Error{"Cannot write " + options->file + "."};
          return {};
        },
        DataUse::Read);
  });
}

}  // namespace tavrel::cli
