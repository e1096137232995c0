// Pictures of the report windows for review (`tavrel --screenshot-window CODE`): the way into a
// class timetable of the sample senior school, walked as a person would, up to the window of the
// code. Codes: "TF19" the report setup, "TF6" the selection list with two classes ticked, "TF20"
// the timetable print setup, "TF19P" the preview of the timetables, "TF28" the print settings.
#pragma once

#include <QString>

namespace tavrel::app {

class MainWindow;

// The object name of the window a report picture shows; empty for a code of another window.
QString reportPictureWindow(const QString& code);

// Opens the report setup and walks on to the window of the code.
void openReportPicture(MainWindow& mainWindow, const QString& code);

}  // namespace tavrel::app
