// Pictures of the chart windows for review (`tavrel --sample --screenshot FILE --screenshot-window
// CODE`), on the sample's senior school once it is allocated:
//   "TF10"  "Active Grid Statistics" of the class with the most active indents, "TF10-2" to
//           "TF10-10" its other pages;
//   "TF12"  "Class Statistics", "TF12-2" to "TF12-5" its other pages, "TF12T" and "TF12S" the
//           resource and subject windows on their "Incomplete(w.r.t Indented)" page;
//   "TF27"  "School Statistics", "TF27-2" to "TF27-4" its other pages;
//   "TF34"  the proxy "Results" after the core proxied the first resource with periods to every
//           other resource, "TF34-2" its "Proxied To" page.
#pragma once

#include <QString>

namespace tavrel::app {

class MainWindow;

bool isStatisticsPicture(const QString& code);
// False for a code that is not one of these.
bool saveStatisticsPicture(MainWindow& mainWindow, const QString& code, const QString& file);

}  // namespace tavrel::app
