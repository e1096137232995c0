/*
 * Turns command-line report arguments into a ReportDocument by walking the core's report steps in
 * order. The steps are choosing the school, the report setup, an optional item selection, an
 * optional print setup, then building the document and applying the paper size. An empty optional
 * means the core refused and has already shown its own message. An Error means a wrong argument.
 * writeReportFile then sends the finished document either to the core's writer or to the render
 * module.
 */
#include "cli/report_run.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "cli/render_loader.h"
#include "cli/school_option.h"
#include "core/reports/build_report.h"
#include "core/reports/last_work.h"
#include "core/reports/print_settings.h"
#include "core/reports/print_setup.h"
#include "core/reports/report_catalogue.h"
#include "core/reports/report_selection.h"
#include "core/reports/report_setup.h"

namespace tavrel::cli {

namespace {

using namespace store;
using namespace reports;

// These are the accepted --status names. An unmatched name leaves the ReportOptions default in
// place, because prepareReport assigns only on a match.
const std::vector<std::pair<std::string, StatusChoice>> kStatuses = {
    {"all", StatusChoice::All},
    {"allocated", StatusChoice::Allocated},
    {"incomplete", StatusChoice::Incomplete},
    {"no-active-indent", StatusChoice::NoActiveIndent},
    {"passive-present", StatusChoice::PassivePresent}};

std::string lowerCase(std::string text) {
  // Each char is passed through unsigned char so that bytes above 127 are valid arguments to
  // std::tolower.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A day given as its number or its name in the print setup's list.
std::optional<int> dayNumber(const std::string& given, const std::vector<std::string>& names) {
  // A single digit from 1 to 9 is returned as it stands. Anything else is matched against the
  // names without regard to case and gives its position plus one. With names {"Mon","Tue"}, "tue"
  // gives 2, and "10" can match only a name.
  if (given.size() == 1 && given[0] >= '1' && given[0] <= '9') return given[0] - '0';
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (lowerCase(names[i]) == lowerCase(given)) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

// The print setup's choices; false when the setup refused (its message has been shown).
Result<bool> runPrintSetup(Session& session, const ReportArguments& args, ReportOptions& options) {
  PrintSetup setup(session, args.code);
  if (!args.days.empty()) {
    // Given days replace the setup's tags: all are cleared, then each given day is tagged. Without
    // --day the setup keeps the days it already holds.
    setup.selectAllDays(false);
    for (const std::string& given : args.days) {
      auto day = dayNumber(given, setup.dayNames());
      if (!day) return Error{"No day " + given + " in the print setup (use 1 to 9 or a day name)."};
      setup.tagDay(*day, true);
    }
  }
  if (!args.periods.empty()) {
    setup.selectAllPeriods(false);
    for (int period : args.periods) setup.tagPeriod(period, true);
  }
  setup.periodHeadings = !args.noHeadings;
  setup.style = args.consolidated ? TimetableStyle::Consolidated : TimetableStyle::Regular;
  if (!setup.preview()) return false;
  // setup.options builds a whole new ReportOptions. The status and basis choice taken from the
  // arguments is saved here and put back afterwards.
  const ListChoice choice = options.choice;
  options = setup.options(options.isoDate);
  options.choice = choice;
  return true;
}

// "&Last Work": the name of the class, resource or subject of the indent the indent window last
// had selected in the view; none when that indent is gone (the core has said so).
std::optional<std::string> lastWorkItem(Session& session, char view) {
  // lastWork receives only the session, so the view is set on the session before it is asked.
  session.viewKind = view;
  const auto found = lastWork(session);
  if (!found) return std::nullopt;
  for (const SelectableItem& item : selectableItems(session.store(), session.schoolCode(), view)) {
    if (item.code == found->item) return item.name;
  }
  // The remembered item code is no longer among the view's selectable items. The message is shown
  // here and the caller stops without an error.
  session.prompter().error(kLastWorkNotFound);
  return std::nullopt;
}

}  // namespace

std::string reportCodeList() {
  std::string list;
  // The separator goes only between codes: {1, 2, 3} gives "1, 2, 3".
  for (int code : reportCodes()) list += (list.empty() ? "" : ", ") + std::to_string(code);
  return list;
}

Status writeReportFile(const ReportDocument& document, ReportFormat format, const std::filesystem::path& file,
                       std::string* warning) {
  // Formats the core writes go to saveReport. The warning pointer is passed only to the module.
  if (writtenByCore(format)) return saveReport(document, format, file);
  return renderWithModule(document, format, file, warning);
}

Result<std::optional<ReportDocument>> prepareReport(shell::Application& application, const ReportArguments& args) {
  Store& store = application.store();
  Session& session = application.session();
  const auto school = schoolNamed(store, args.school);
  if (!school) return Error{"No school named " + typedName(args.school) + "."};
  // The school is made current before any report step, since the steps receive the session rather
  // than the school code.
  session.setSchool(school->SCHOOLCODE);
  reportCatalogue(store);
  if (!reportKind(args.code))
    return Error{"No report has code " + std::to_string(args.code) + " (codes: " + reportCodeList() + ")."};

  ReportOptions options;
  // An empty --date uses today's ISO date from the clock port.
  options.isoDate = args.date.empty() ? application.ports().clock.todayIso() : args.date;
  for (const auto& [name, status] : kStatuses) {
    if (name == args.status) options.choice.status = status;
  }
  // Any basis other than "available", including a misspelt one, means Indented.
  options.choice.basis = args.basis == "available" ? BasisChoice::Available : BasisChoice::Indented;
  options.choice.statusCaption = statusCaption(options.choice.status);
  options.choice.basisCaption = basisCaption(options.choice.basis);

  auto step = reportSetupNext(session, args.code);
  // The empty optional is a success with no document, not an Error, so the caller can tell a core
  // refusal from a bad argument.
  if (!step) return std::optional<ReportDocument>{};  // "No data for this report." has been shown
  bool printSetup = *step == ReportStep::PrintSetup;
  if (*step == ReportStep::Selection) {
    const char view = reportView(args.code);
    const std::vector<std::string> names = selectableNames(store, school->SCHOOLCODE, view);
    std::vector<std::string> items = args.items;
    if (args.lastWork) {
      auto item = lastWorkItem(session, view);
      if (!item) return std::optional<ReportDocument>{};  // "Last Work not found." has been shown
      items = {*item};
    }
    for (const std::string& item : items) {
      // Each item named must be one of the view's selectable names, compared exactly. The message
      // cuts the last two characters from the view's item label and lowercases it.
      if (std::find(names.begin(), names.end(), item) == names.end())
        return Error{"No " + lowerCase(itemLabel(view).substr(0, itemLabel(view).size() - 2)) + " named " + item +
                     " in " + school->SNAME + "."};
    }
    // With no items given and no --last-work, every selectable name is passed to the selection.
    auto next = previewSelection(session, args.code, items.empty() ? names : items);
    if (!next) return std::optional<ReportDocument>{};
    printSetup = *next == SelectionStep::PrintSetup;
  }
  if (printSetup) {
    auto done = runPrintSetup(session, args, options);
    // An Error here is an unknown day. A plain false is the print setup's own refusal, already
    // shown.
    if (!done) return Error{done.error()};
    if (!*done) return std::optional<ReportDocument>{};
  }
  ReportDocument document = buildReport(store, school->SCHOOLCODE, args.code, options);
  if (!args.paper.empty()) {
    auto paper = findPaperSize(args.paper);
    // The paper is checked only after the document is built, so an unknown paper name is reported
    // after the report work is done.
    if (!paper) return Error{"Unknown paper " + args.paper + " (use A4, Letter, 15\"X12\" or 10\"X12\")."};
    document.paper = paperOf(*paper);
  }
  return std::optional<ReportDocument>{std::move(document)};
}

}  // namespace tavrel::cli
