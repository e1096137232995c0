/*
 * Imports a school document into the store under a progress display, then prints the school's
 * name, its indent counts and one line per activation or placement failure. A refusal from the
 * import becomes a single error ending "Nothing was imported.", and on that path nothing is
 * flushed or printed.
 */
#include "cli/document_import.h"

#include "core/ports/progress.h"

namespace tavrel::cli {

Error importRefused(const std::string& source, const std::string& why) {
  // This avoids a doubled full stop. "Bad header." gets a space and "Bad header" gets ". ", so
  // both end as "...Bad header. Nothing was imported."
  const bool sentence = !why.empty() && why.back() == '.';
  return Error{source + ": " + why + (sentence ? " " : ". ") + "Nothing was imported."};
}

Status importDocument(shell::Application& application, const exchange::SchoolDocument& document,
                      const exchange::ImportOptions& options, const std::string& source, std::ostream& out) {
  // The import's own lines as it goes (not the rows of every class and resource it makes); Ctrl+C
  // stops it, and nothing is imported.
  Progress& progress = application.ports().progress;
  progress.show("Importing " + source + "...", 0);
  auto report = exchange::importSchool(application.store(), progress, document, options);
  progress.hide();
  if (!report) {
    // rfind at position 0 tests for a prefix. Only a refusal that begins "There is a school named"
    // gains the --replace hint.
    const std::string hint =
        report.error().rfind("There is a school named", 0) == 0 ? " Give --replace to replace it." : "";
    return importRefused(source, report.error() + hint);
  }
  // The flush runs only after a successful import. Every refusal has already returned above.
  application.session().flush(store::kFlushSchools);
  out << "Imported " << report->schoolName << ": " << report->indents << " indent(s), " << report->activated
      << " active.\n";
  for (const auto& failure : report->activationFailures) out << "Not activated: " << failure.text() << '\n';
  for (const std::string& failure : report->placementFailures) out << "Not placed: " << failure << '\n';
  return {};
}

}  // namespace tavrel::cli
