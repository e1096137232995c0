// Pictures of the school's windows for review (`tavrel --screenshot-window CODE`): "TF11" the
// school view with a class chosen, "PMGrid" its grid popup, "TF22" the resource grid help, "TF4"
// the New/Edit dialog on a resource, "TF18" the number dialog, "TF8" the subject window, "TF7" the
// constraint window with all three panels, "TF9" the subject occurrence limits, "TF25" the
// defaults, "TF3" the selection window on a resource. Each opens on the current school of the data
// set, the way a person would open it.
#pragma once

#include <QString>

namespace tavrel::app {

class MainWindow;

bool isSetupWindowPicture(const QString& code);
// False for a code that is not one of these.
bool saveSetupWindowPicture(MainWindow& mainWindow, const QString& code, const QString& file);

}  // namespace tavrel::app
