// How other windows open the statistics windows. Each call shows the window modally over
// `parent` on the school `school` (made current while the window is shown, the previous school
// current again afterwards) and returns when it closes. Pages count from 1.
//
//   "Active Grid Statistics" (TF10) of one class ('C'), resource ('T') or subject ('S'); showing it
//   recounts the item's own indented and allocated counters from its active indents.
//   "Class/Resource/Subject Statistics" (TF12) of all items of the view kind.
//   "School Statistics" (TF27); `elapsed` is the run's time ("<h>:<m>:<s>") when opened at the end
//   of an "Allocate All" run, and adds the "Time Elapsed : " line.
#pragma once

#include <optional>
#include <string>

#include "app/shell/help_key.h"
#include "core/shell/application.h"

class QWidget;

namespace tavrel::app {

void openActiveGridStatistics(shell::Application& application, ShowHelp showHelp, QWidget* parent, int school,
                              char viewKind, int item, int firstPage = 1);
void openItemKindStatistics(shell::Application& application, ShowHelp showHelp, QWidget* parent, int school,
                            char viewKind, int firstPage = 1);
void openSchoolStatistics(shell::Application& application, ShowHelp showHelp, QWidget* parent, int school,
                          std::optional<std::string> elapsed = std::nullopt, int firstPage = 1);

}  // namespace tavrel::app
