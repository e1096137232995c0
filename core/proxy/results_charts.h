// The "Results" window's two pies as chart pages: "Proxied By" with a slice per substitute and
// "Proxied To" with a slice per partner, both under the run's title lines and coloured by place
// from the statistics windows' colour list.
#pragma once

#include <vector>

#include "core/indents/chart_data.h"
#include "core/proxy/proxy_results.h"

namespace tavrel::proxy {

// "Proxied By" then "Proxied To"; slices of 0 periods are left out.
std::vector<indents::ChartPage> resultPages(const ProxyResults& results);

}  // namespace tavrel::proxy
