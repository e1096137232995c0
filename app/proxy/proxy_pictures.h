// Pictures of the proxy window for review (`tavrel --sample --screenshot FILE --screenshot-window
// CODE`), on the sample's senior school once it has a timetable:
//   "TF32"  the periods of the first resource in the list, one of them selected;
//   "TF32B" its substitutes ("Proxy By"), two of them ticked.
#pragma once

#include <QString>

namespace tavrel::app {

class MainWindow;

bool isProxyPicture(const QString& code);
// False for a code that is not one of these.
bool saveProxyPicture(MainWindow& mainWindow, const QString& code, const QString& file);

}  // namespace tavrel::app
