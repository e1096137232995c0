/*
 * Resolves where the program's data and sample files live and runs each command inside a started
 * application, turning every way it can fail into one line on stderr and an exit code.
 * `runWithApplication` first resolves the program folder, either from --home or beside the
 * executable, and stops there if that fails. It then builds the console ports and the application,
 * and runs start, activate, the optional switch to the sample data set and the command, in that
 * order. The kept exit code is set on every path, so `exitCode()` always reflects the last run.
 */
#include "cli/cli_context.h"

#include <exception>
#include <system_error>

#include "cli/console_progress.h"
#include "core/ports/clock.h"

namespace tavrel::cli {

namespace fs = std::filesystem;

// When both --yes and --no are given, Yes wins.
AnswerPolicy GlobalOptions::answerPolicy() const {
  if (yes) return AnswerPolicy::Yes;
  if (no) return AnswerPolicy::No;
  return AnswerPolicy::None;
}

Result<fs::path> executableFolder() {
  std::error_code ec;
  // The running executable is found through the Linux /proc link; where that link cannot be read,
  // the error asks for --home instead.
  fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return Error{"Cannot find the folder of the program (" + ec.message() + "); give it with --home."};
  return executable.parent_path();
}

Result<fs::path> CliContext::programFolder() const {
  if (options.home.empty()) return executableFolder();
  // A mistyped --home must not quietly start a new, empty data set somewhere else.
  std::error_code ec;
  // A relative --home is made absolute against the current directory before it is checked.
  fs::path folder = fs::absolute(options.home, ec);
  if (ec || !fs::exists(folder, ec))
    return Error{"The program folder " + options.home.string() + " does not exist."};
  if (!fs::is_directory(folder, ec))
    return Error{"The program folder " + options.home.string() + " is not a folder."};
  return folder;
}

fs::path CliContext::sampleSources() const {
  if (!options.samples.empty()) return options.samples;
  // If the executable's folder cannot be found, the result is an empty path rather than an error.
  auto folder = executableFolder();
  return folder ? *folder / "samples" : fs::path{};
}

int CliContext::fail(const std::string& message) {
  err_ << kindName(MessageKind::Error) << ": " << message << '\n' << std::flush;
  exitCode_ = kExitRefused;
  return exitCode_;
}

int CliContext::runWithApplication(const Command& command, DataUse use) {
  auto folder = programFolder();
  if (!folder) return fail(folder.error());

  // The ports are declared before the try block so they are still alive afterwards, where
  // `prompter.refused()` is read.
  ConsolePrompter prompter(err_, options.answerPolicy());
  ConsoleProgress progress(err_);
  SystemClock clock;
  Status result;
  try {
    shell::Application application(store::ProgramFolders{*folder}, shell::Ports{prompter, progress, clock});
    application.setSampleSources(sampleSources());
    // Read maps to read access, while Write and Replace both map to write access; only Replace
    // lets an unopened data set through.
    result = application.start(use == DataUse::Read ? shell::Access::Read : shell::Access::Write,
                               use == DataUse::Replace ? shell::Application::Unopened::Allowed
                                                       : shell::Application::Unopened::Refused);
    // Each step runs only if all earlier ones succeeded, so `result` holds the first failure.
    if (result) result = application.activate();
    if (result && options.sample) result = application.loadDataSet(store::DataSet::Sample);
    if (result) result = command(application);
  } catch (const std::exception& failure) {
    // Unanswerable questions and failures of the table files end the command; the application
    // is gone by now and every open transaction has been rolled back.
    return fail(failure.what());
  }
  if (!result) {
    // An empty refusal: the core has already said why through the prompter.
    if (result.error().empty()) return exitCode_ = kExitRefused;
    return fail(result.error());
  }
  // Even a successful command exits with kExitRefused when the prompter reports a refusal.
  exitCode_ = prompter.refused() ? kExitRefused : kExitSuccess;
  return exitCode_;
}

}  // namespace tavrel::cli
