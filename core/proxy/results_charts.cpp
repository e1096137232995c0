/*
 * Turns a run's proxy results into two chart pages, "Proxied By" then "Proxied To", each under the
 * run's title lines with one slice added per share.
 */
#include "core/proxy/results_charts.h"

namespace tavrel::proxy {

namespace {

indents::ChartPage pageOf(const char* caption, const std::vector<std::string>& title,
                          const std::vector<Share>& shares) {
  indents::ChartPage page;
  page.caption = caption;
  page.title = title;
  for (const Share& share : shares) {
    // The colour index is the number of slices already on the page, so colours follow the order in
    // which slices are added.
    indents::addSlice(page, share.name, share.periods, indents::listColour(page.slices.size()));
  }
  return page;
}

}  // namespace

std::vector<indents::ChartPage> resultPages(const ProxyResults& results) {
  const std::vector<std::string> title = results.titleLines();
  return {pageOf("Proxied By", title, results.proxiedBy), pageOf("Proxied To", title, results.proxiedTo)};
}

}  // namespace tavrel::proxy
