// PDF, ODT and SVG reports are drawn by the Qt renderer, which the tool loads only when a command
// draws one: loading Qt's GUI libraries costs every start of the tool a noticeable share of a short
// command such as `allocate` on a small school, and no other command needs them.
#pragma once

#include <filesystem>
#include <string>

#include "core/reports/report_document.h"
#include "core/reports/report_formats.h"
#include "core/util/result.h"

namespace tavrel::cli {

// Draws `document` through the renderer module beside the program; refused with the reason when
// the module cannot be loaded.
Status renderWithModule(const reports::ReportDocument& document, reports::ReportFormat format,
                        const std::filesystem::path& file, std::string* warning);

}  // namespace tavrel::cli
