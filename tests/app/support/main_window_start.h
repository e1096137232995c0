// The main window started on its program folder and shown, as the person meets it: the window
// tests that go through it to the windows it opens.
#pragma once

#include <QSignalSpy>

#include "app/shell/main_window.h"

namespace tavrel::testing {

// False when the program folder would not start or the window never came to the front.
inline bool startAndShow(app::MainWindow& window) {
  if (!window.start()) return false;
  QSignalSpy activated(&window, &app::MainWindow::activated);
  window.show();
  return activated.wait();
}

}  // namespace tavrel::testing
