/*
 * Draws PDF, ODT and SVG reports through a shared module that is opened with dlopen from the
 * program's own folder the first time a report needs it. The handle is cached for the rest of the
 * program. A build without TAVREL_RENDER_MODULE never loads anything and refuses with the format's
 * name.
 */
#include "cli/render_loader.h"

#ifdef TAVREL_RENDER_MODULE
#include <dlfcn.h>

#include "cli/cli_context.h"
#include "cli/render_module/render_entry.h"
#endif

namespace tavrel::cli {

#ifdef TAVREL_RENDER_MODULE
namespace {

// Loaded once and kept for the rest of the program: Qt's application object lives in it.
Result<RenderEntry> loadedEntry() {
  // Both statics live for the whole program, and the handle is never closed. Once a load fails,
  // its message is kept, so every later call returns the same error without trying dlopen again.
  static void* handle = nullptr;
  static std::string failure;
  if (!handle && failure.empty()) {
    auto folder = executableFolder();
    if (!folder) {
      failure = folder.error();
    } else {
      const std::filesystem::path module = *folder / kRenderModuleName;
      // RTLD_NOW resolves every symbol while loading, so a missing library fails here and not
      // during a render. RTLD_LOCAL keeps the module's symbols out of the global scope.
      handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) {
        const char* why = ::dlerror();
        failure = "Cannot load the report renderer " + module.string() + (why ? std::string(" (") + why + ")" : "") +
                  "; use txt, csv, html or xlsx.";
      }
    }
  }
  if (!handle) return Error{failure};
  // Only the handle is cached. The entry is looked up again on every call.
  void* entry = ::dlsym(handle, kRenderEntryName);
  if (!entry) return Error{"The report renderer has no entry " + std::string(kRenderEntryName) + "."};
  return reinterpret_cast<RenderEntry>(entry);
}

}  // namespace
#endif

Status renderWithModule(const reports::ReportDocument& document, reports::ReportFormat format,
                        const std::filesystem::path& file, std::string* warning) {
#ifdef TAVREL_RENDER_MODULE
  auto entry = loadedEntry();
  if (!entry) return Error{entry.error()};
  return (*entry)(document, format, file, warning);
#else
  (void)document;
  (void)file;
  (void)warning;
  return Error{"This build of tavrel-cli cannot draw " + std::string(reports::formatName(format)) +
               " (it was built without Qt); use txt, csv, html or xlsx."};
#endif
}

}  // namespace tavrel::cli
