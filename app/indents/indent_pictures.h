// Pictures of the indent windows for review (`tavrel --screenshot-window CODE`): "TF2" the indent
// window on the busiest class of the senior school of the sample (the school with the most
// indents when there is no such school), its first active indent selected; "TF35" its active grid
// as a table; "TF21" the glyph help.
#pragma once

#include <QString>

namespace tavrel::app {

class MainWindow;

bool isIndentPicture(const QString& code);
// False for a code that is not one of these.
bool saveIndentPicture(MainWindow& mainWindow, const QString& code, const QString& file);

}  // namespace tavrel::app
