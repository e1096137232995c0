// Writes a report document as PDF, ODT or SVG, page by page, on the paper and orientation the
// report asks for. Drawing needs a Qt GUI application: when the program has none (the
// command-line tool), one is started on the offscreen platform.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/ports/progress.h"
#include "core/reports/report_document.h"
#include "core/reports/report_formats.h"
#include "core/util/result.h"

namespace tavrel::render {

// PDF and ODT: one file. SVG: one file per page (see `svgPageFiles`). `warning`, when given, is
// set to the words on characters that no installed font can draw ("" when every one can). A PDF
// counts its pages on the progress given; stopped there, it leaves no file and says so.
Status renderReport(const reports::ReportDocument& document, reports::ReportFormat format,
                    const std::filesystem::path& file, std::string* warning = nullptr,
                    Progress* progress = nullptr);

// The SVG files of a document of `pages` pages written to `file`: the file itself for one page,
// otherwise "name-1.svg", "name-2.svg", ... beside it.
std::vector<std::filesystem::path> svgPageFiles(const std::filesystem::path& file, std::size_t pages);

}  // namespace tavrel::render
