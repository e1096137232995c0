/*
 * Turns a proxy run's outcome into the Results window's data and renders it as title and text
 * lines. It also fills the report selection table (TRPCode) with one tab's items for printing
 * their timetables, and returns which timetable report to open.
 */
#include "core/proxy/proxy_results.h"

#include "core/store/lookups.h"

namespace tavrel::proxy {

using namespace store;

namespace {

void selectItem(Store& store, const std::string& name, int code) {
  // A code already selected is not inserted again, for example the absent item when it is also
  // among a tab's shares.
  if (store.table<TRPCode>().find(TRPCode::BYCODE, {code})) return;
  TRPCode row;
  row.RPTNAME = name;
  row.RPTCODE = code;
  store.table<TRPCode>().insert(row);
}

}  // namespace

std::vector<std::string> ProxyResults::titleLines() const {
  // School, run line, then the failure line only when it was set.
  std::vector<std::string> lines{school, runLine};
  if (failedLine) lines.push_back(*failedLine);
  return lines;
}

std::vector<std::string> ProxyResults::textLines() const {
  std::vector<std::string> lines = titleLines();
  // Two sections in fixed order, each a caption followed by one indented line per share.
  for (const auto& [caption, shares] : {std::pair{"Proxied By:", &proxiedBy}, std::pair{"Proxied To:", &proxiedTo}}) {
    lines.emplace_back(caption);
    for (const Share& share : *shares) lines.push_back("  " + share.name + ": " + std::to_string(share.periods));
  }
  return lines;
}

ProxyResults resultsOf(Store& store, int school, Operation operation, const ProxyOutcome& outcome) {
  ProxyResults results;
  results.school = schoolName(store, school);
  results.runLine = std::to_string(outcome.done) + "/" + std::to_string(outcome.total) +
                    (operation == Operation::Proxy ? " periods proxied" : " proxy periods undone") + " (" +
                    outcome.date + " " + outcome.time + ")";
  // Counted against the periods not done: 10 total, 7 done and 2 failed give "2/3 failed
  // restoration".
  if (outcome.failedRestoration > 0) {
    results.failedLine = std::to_string(outcome.failedRestoration) + "/" +
                         std::to_string(outcome.total - outcome.done) + " failed restoration";
  }
  results.proxiedBy = outcome.bySubstitute;
  results.proxiedTo = outcome.byPartner;
  return results;
}

std::string timetableReportFor(ResultsTab tab, ItemKind kind) {
  // Class timetables when the tab is ProxiedBy with a class absent, or ProxiedTo with a resource
  // absent.
  const bool classes = (tab == ResultsTab::ProxiedBy) == (kind == ItemKind::Class);
  return classes ? "Class Timetable" : "Resource Timetable";
}

std::string selectTimetablesToPrint(Store& store, int school, const ProxyResults& results, ResultsTab tab,
                                    ItemKind kind, int absent) {
  Transaction tx(store);
  // The selection is cleared first, inside the same transaction, so it holds only this tab's items
  // after the commit.
  store.table<TRPCode>().removeAll();
  for (const Share& share : results.slices(tab)) selectItem(store, share.name, share.code);
  if (tab == ResultsTab::ProxiedBy) selectItem(store, itemName(store, school, kind, absent), absent);
  tx.commit();
  return timetableReportFor(tab, kind);
}

}  // namespace tavrel::proxy
