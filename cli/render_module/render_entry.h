// What the report renderer module offers the command-line tool (see render_loader.h).
#pragma once

#include <filesystem>
#include <string>

#include "core/reports/report_document.h"
#include "core/reports/report_formats.h"
#include "core/util/result.h"

namespace tavrel::cli {

// The module's file name, looked for beside the tool, and its one entry.
inline constexpr const char* kRenderModuleName = "tavrel-render.so";
inline constexpr const char* kRenderEntryName = "tavrel_render_report";
using RenderEntry = Status (*)(const reports::ReportDocument&, reports::ReportFormat, const std::filesystem::path&,
                               std::string*);

}  // namespace tavrel::cli
