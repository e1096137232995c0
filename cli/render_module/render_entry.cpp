// The entry of the report renderer as the command-line tool loads it (render_loader.h): one C
// symbol, so that the tool finds it with dlsym. Built as a module beside the tool, with Qt's GUI
// libraries as its own dependencies; the core functions it calls come from the tool itself.
#include "cli/render_module/render_entry.h"

#include "render/report_renderer.h"

extern "C" tavrel::Status tavrel_render_report(const tavrel::reports::ReportDocument& document,
                                              tavrel::reports::ReportFormat format,
                                              const std::filesystem::path& file, std::string* warning) {
  return tavrel::render::renderReport(document, format, file, warning);
}
