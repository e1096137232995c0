#include <QPainter>
#include <QPdfWriter>

#include "render/document_painter.h"
#include "render/page_outputs.h"

namespace tavrel::render {

namespace {
// Fine enough that text placed to a fraction of a point lands where it was measured.
constexpr int kPdfResolution = 1200;
}  // namespace

Status writePdf(const reports::ReportDocument& document, const std::filesystem::path& file, Progress* progress) {
  bool stopped = false;
  {
    QPdfWriter writer(qtPath(file));
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(pageLayoutOf(document));
    writer.setTitle(QString::fromStdString(document.title));
    writer.setCreator("Tavrel");
    QPainter painter;
    if (!painter.begin(&writer)) return Error{"Cannot write " + file.string() + "."};
    stopped = !paintDocument(painter, writer, document, progress);
    if (!painter.end()) return Error{"Cannot write " + file.string() + "."};
  }
  if (stopped) {
    // Half a report must not pass for the whole of it.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return Error{"Stopped: " + file.string() + " was not written."};
  }
  return {};
}

}  // namespace tavrel::render
