// Pictures of the allocation windows for review (`tavrel --sample --screenshot FILE
// --screenshot-window CODE`), on the sample's senior school:
//   "TF17"  the allocation window as it opens;
//   "TF17R" in the middle of a run (then stopped, so the program ends orderly);
//   "TF17S" after Stop, with Resume at hand;
//   "TF17E" the final message of a complete run;
//   "TF23"  the allocate-options window;
//   "TF24"  the select window with two classes tagged, "TF24C" its categories step;
//   "TF26"  the allocation assistance for the school's first active indent.
#pragma once

#include <QString>

namespace tavrel::app {

class MainWindow;

bool isAllocationPicture(const QString& code);
// False for a code that is not one of these.
bool saveAllocationPicture(MainWindow& mainWindow, const QString& code, const QString& file);

}  // namespace tavrel::app
