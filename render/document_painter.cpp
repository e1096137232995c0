/*
 * Draws each report page in turn on a paged device, all in the area inside the device's margins,
 * counting pages on the progress and stopping when it says so.
 */
#include "render/document_painter.h"

#include "render/page_painter.h"

namespace tavrel::render {

bool paintDocument(QPainter& painter, QPagedPaintDevice& device, const reports::ReportDocument& document,
                   Progress* progress) {
  const QRect paintable = device.pageLayout().paintRectPixels(device.logicalDpiX());
  const QRectF area(0, 0, paintable.width(), paintable.height());
  const QString family = QString::fromStdString(document.font);
  for (std::size_t i = 0; i < document.pages.size(); ++i) {
    // A new page is started only between pages, so no blank page trails the last one.
    if (i > 0) device.newPage();
    paintPage(painter, document.pages[i], area, family);
    if (progress) {
      progress->step();
      if (progress->pump()) return false;
    }
  }
  return true;
}

}  // namespace tavrel::render
