// Pictures of the file-command windows and the inter-school copy for review (`tavrel --sample
// --screenshot FILE --screenshot-window CODE`): "TF31" the backup window, "TF31R" the same window
// restoring, "TF33" the archive window zipping, "TF33U" unzipping, and "TF16" the "InterSchool "
// window at its third panel, with resources of the first school ready to go to the others.
#pragma once

#include <QString>

namespace tavrel::app {

class MainWindow;

bool isToolsPicture(const QString& code);
// False for a code that is not one of these.
bool saveToolsPicture(MainWindow& mainWindow, const QString& code, const QString& file);

}  // namespace tavrel::app
