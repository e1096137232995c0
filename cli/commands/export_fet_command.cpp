// `tavrel-cli export-fet (--school NAME | --from-document FILE) [--cluster-permission] OUT`: a school
// as a FET file, so that FET can be given the problem Tavrel allocates (with the cluster permission:
// the problem `allocate --cluster-permission` solves). What FET is not told is listed on stderr.
#include <CLI/CLI.hpp>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "cli/school_option.h"
#include "core/exchange/export_school.h"
#include "core/exchange/fet_export.h"

namespace tavrel::cli {

namespace {

// Both source fields stay empty unless their option is given. The parser rejects having both, and
// the callback rejects having neither, so sourceDocument sees exactly one source.
struct ExportFetOptions {
  std::string school;
  std::string document;
  std::string file;
  bool clusterPermission = false;
};

// Gives toFet one input type from either source. A document path is read whole and parsed with
// fromJson without touching the store. Otherwise the named school is exported from the store into
// the same document shape. The document is checked first.
Result<exchange::SchoolDocument> sourceDocument(shell::Application& application, const ExportFetOptions& options) {
  if (!options.document.empty()) {
    std::ifstream in(options.document, std::ios::binary);
    if (!in) return Error{"Cannot read " + options.document + "."};
    std::ostringstream text;
    // Streaming rdbuf copies the whole file into the string in one step, whatever its size.
    text << in.rdbuf();
    auto document = exchange::fromJson(text.str());
    // The file name is put before the parser's message so that the user can tell which input was
    // rejected.
    if (!document) return Error{options.document + ": " + document.error()};
    return document;
  }
  auto school = schoolNamed(application.store(), options.school);
  if (!school) return Error{"There is no school named " + typedName(options.school) + "."};
  return exchange::exportSchool(application.store(), school->SCHOOLCODE);
}

// The left-out notes go to err and the FET text goes to out, so with '-' the FET text can be
// redirected without the notes mixed into it.
Status exportFet(shell::Application& application, const ExportFetOptions& options, std::ostream& out,
                 std::ostream& err) {
  auto document = sourceDocument(application, options);
  if (!document) return Error{document.error()};
  // The flag decides whether the FET problem allows periods of the same subject to follow each
  // other, matching allocation with the cluster permission.
  const exchange::FetExport written = exchange::toFet(*document, options.clusterPermission);
  // The notes are printed before the file is written, so they appear even if the write then fails.
  for (const std::string& line : written.leftOut) err << "Not in the FET file: " << line << "\n";
  if (options.file == "-") {
    out << written.text;
    return {};
  }
  std::ofstream file(options.file, std::ios::binary | std::ios::trunc);
  file << written.text;
  // The stream is closed before the check so that a failure while flushing is caught and reported
  // as a write error.
  file.close();
  if (!file) return Error{"Cannot write " + options.file + "."};
  return {};
}

}  // namespace

void registerExportFetCommand(CLI::App& tool, CliContext& context) {
  auto options = std::make_shared<ExportFetOptions>();
  CLI::App* command = tool.add_subcommand("export-fet", "Write one school as a FET file ('-' for standard output)");
  auto* school = command->add_option("--school", options->school, "Name of the school")->type_name("NAME");
  auto* document = command->add_option("--from-document", options->document, "Read the school from an exchange file instead")
                       ->type_name("FILE")
                       ->check(CLI::ExistingFile);
  // Neither option is marked required, because either one is enough. excludes only stops both from
  // being given together.
  school->excludes(document);
  command->add_flag("--cluster-permission", options->clusterPermission,
                    "As allocated with Apply Cluster Permission for Regular indents: periods of the same subject "
                    "may follow each other");
  command->add_option("file", options->file, "File to write")->required();
  command->callback([&context, options] {
    // The parser here expresses "not both" but not "at least one", so this case is checked here.
    // It throws CLI11's own RequiredError, the same kind of error the parser raises for a missing
    // option, and it does so before any data set is opened.
    if (options->school.empty() && options->document.empty()) throw CLI::RequiredError("--school or --from-document");
    context.runWithApplication(
        [&context, options](shell::Application& application) {
          return exportFet(application, *options, context.out(), context.err());
        },
        DataUse::Read);
  });
}

}  // namespace tavrel::cli
