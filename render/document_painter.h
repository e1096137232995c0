// Draws every page of a report on a paged device: the PDF writer, a printer, the preview's
// printer. One routine for all of them, so that a report looks the same on paper, in the preview
// and in the exported file.
#pragma once

#include <QPagedPaintDevice>
#include <QPainter>

#include "core/ports/progress.h"
#include "core/reports/report_document.h"

namespace tavrel::render {

// Paints the pages of `document` through `painter`, which is active on `device`, starting a new
// page of the device before every page but the first, in the document's font. With a progress
// the pages are counted on it and it is pumped after each page: false when the person stopped
// the work (the pages drawn so far stay on the device).
bool paintDocument(QPainter& painter, QPagedPaintDevice& device, const reports::ReportDocument& document,
                   Progress* progress = nullptr);

}  // namespace tavrel::render
