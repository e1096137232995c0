/*
 * Replaces the files of a target folder all at once through a hidden staging folder inside it, and
 * finishes or undoes a swap that a crash interrupted. `StagedReplace::begin` first recovers any
 * interrupted swap, then creates the staging folder. `apply` lists the staged files, plans the
 * steps with `planSwap`, writes the marker and runs the steps forward. `undo` writes an undo
 * marker and runs the same steps backward. `recoverInterruptedSwap` reads the marker back and runs
 * it in its recorded direction, so the marker file is the only state shared across a crash.
 */
#include "core/shell/staged_replace.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#include "core/shell/backup_validation.h"
#include "core/shell/durable_files.h"

namespace tavrel::shell {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kIncomingPrefix = ".tavrel-incoming-";
constexpr std::string_view kReplacedPrefix = ".tavrel-replaced-";

// mkdtemp replaces the six X's with characters that make the name unique and creates the folder,
// so two swaps never share a staging or set-aside folder. A full disk or quota gets its own
// message.
Result<fs::path> makeHiddenFolder(const fs::path& parent, std::string_view prefix) {
  std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    if (errno == ENOSPC || errno == EDQUOT)
      return Error{"The disk is full: cannot create file " + (parent / prefix).string()};
    return Error{"Cannot create file " + (parent / prefix).string()};
  }
  return fs::path(pattern);
}

// Creates the destination's sub-folders first, so a staged "a/b/x" can land where "a/b" did not
// exist yet. A failure to create them shows up as a failed rename. Both ends lie inside the
// target, so the rename stays within one file system.
bool moveFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// What a swap does, in the order it does it (the steps of `SwapStep`). The journals set aside come
// first, so that a stale journal is never beside a new table file, not even for a moment.
struct SwapPlan {
  // Finish runs the steps forward on recovery; Undo runs them backward.
  enum class Direction { Finish, Undo };
  fs::path staging;   // absolute
  fs::path replaced;  // absolute
  Direction direction = Direction::Finish;
  std::vector<SwapStep> steps;
};

fs::path markerOf(const fs::path& target) {
  return target / kSwapMarkerName;
}

// Written under a temporary name, synced and renamed: the marker is either whole or not there.
Status writeMarker(const fs::path& target, const SwapPlan& plan) {
  // Marker layout: the direction word, the staging folder name, the set-aside folder name, then
  // one "<kind> <relative path>" line per step, for instance "R data/x.db". Only folder names are
  // stored, so `readMarker` joins them to the target again.
  std::ostringstream text;
  text << (plan.direction == SwapPlan::Direction::Finish ? "finish" : "undo") << '\n'
       << plan.staging.filename().string() << '\n'
       << plan.replaced.filename().string() << '\n';
  for (const auto& step : plan.steps) {
    text << step.kind << ' ' << step.relative.generic_string() << '\n';
  }
  const std::string bytes = text.str();
  const fs::path temporary = target / (std::string(kSwapMarkerName) + ".new");
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                 ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!written || std::rename(temporary.c_str(), markerOf(target).c_str()) != 0) {
    std::error_code ec;
    fs::remove(temporary, ec);
    return Error{"Cannot create file " + markerOf(target).string()};
  }
  syncFolder(target);
  return {};
}

void removeMarker(const fs::path& target) {
  std::error_code ec;
  fs::remove(markerOf(target), ec);
  syncFolder(target);
}

// Any missing header line, an unknown direction or a folder name without its prefix fails the
// whole read. Step lines that do not match are skipped one by one.
Result<SwapPlan> readMarker(const fs::path& target) {
  std::ifstream in(markerOf(target));
  SwapPlan plan;
  std::string direction, staging, replaced, line;
  if (!std::getline(in, direction) || !std::getline(in, staging) || !std::getline(in, replaced) ||
      (direction != "finish" && direction != "undo") || !staging.starts_with(kIncomingPrefix) ||
      !replaced.starts_with(kReplacedPrefix)) {
    return Error{"The unfinished file swap in " + target.string() + " cannot be read (" +
                 markerOf(target).string() + "). Restore the data set from a backup."};
  }
  plan.direction = direction == "finish" ? SwapPlan::Direction::Finish : SwapPlan::Direction::Undo;
  plan.staging = target / staging;
  plan.replaced = target / replaced;
  while (std::getline(in, line)) {
    // A step line needs a kind of J, R or N, a space and at least one character of path.
    if (line.size() < 3 || line[1] != ' ' || std::string_view("JRN").find(line[0]) == std::string_view::npos)
      continue;
    fs::path relative = fs::path(line.substr(2)).lexically_normal();
    // A marker names paths inside the target only.
    if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") continue;
    plan.steps.push_back({line[0], relative});
  }
  return plan;
}

// Forward: every step that is not done yet is done. Each step looks at the files themselves, so
// running it again after a crash half-way through is harmless.
bool runForward(const fs::path& target, const SwapPlan& plan) {
  for (const auto& step : plan.steps) {
    const fs::path current = target / step.relative, aside = plan.replaced / step.relative,
                   incoming = plan.staging / step.relative;
    if (step.kind == 'J') {
      // A journal is set aside only when it is still in the target and not yet aside, so a rerun
      // does not overwrite the copy set aside earlier.
      if (isPresent(current) && !isPresent(aside) && !moveFile(current, aside)) return false;
      continue;
    }
    // An incoming file that is gone has already been moved in, so a crash between a step's two
    // renames resumes at the second one.
    if (!isPresent(incoming)) continue;  // moved in already
    // For a crash after the set-aside but before the move-in, the current file is already gone and
    // the aside copy is present, so only the move-in is repeated.
    if (step.kind == 'R' && isPresent(current) && !isPresent(aside) && !moveFile(current, aside))
      return false;
    if (!moveFile(incoming, current)) return false;
  }
  syncFolder(target);
  return true;
}

// Backward: what moved in goes, what was set aside comes back.
bool runBackward(const fs::path& target, const SwapPlan& plan) {
  // Every step is tried even after a failed rename, so as much as possible is put back.
  // `recoverInterruptedSwap` and `undo` then keep the marker and the set-aside files.
  bool complete = true;
  std::error_code ec;
  // Steps run newest first, the reverse of the forward order.
  for (auto it = plan.steps.rbegin(); it != plan.steps.rend(); ++it) {
    const fs::path current = target / it->relative, aside = plan.replaced / it->relative,
                   incoming = plan.staging / it->relative;
    // Renaming the aside copy over the current path both removes the file that moved in (for R)
    // and restores the old one.
    if (isPresent(aside)) {
      if (std::rename(aside.c_str(), current.c_str()) != 0) complete = false;
    } else if (it->kind == 'N' && !isPresent(incoming)) {
      fs::remove(current, ec);
    }
  }
  syncFolder(target);
  return complete;
}

// The names are collected first and removed afterwards, so the folder is not changed while it is
// being listed.
void removeLeftovers(const fs::path& folder) {
  std::error_code ec;
  std::vector<fs::path> leftovers;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(kIncomingPrefix) || name.starts_with(kReplacedPrefix) ||
        name == std::string(kSwapMarkerName) + ".new") {
      leftovers.push_back(entry.path());
    }
  }
  for (const fs::path& path : leftovers) fs::remove_all(path, ec);
}

}  // namespace

bool hasInterruptedSwap(const fs::path& folder) {
  return isPresent(markerOf(folder));
}

bool hasSwapLeftovers(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".tavrel-incoming-") || name.starts_with(".tavrel-replaced-") ||
        name.starts_with(kSwapMarkerName)) {
      return true;
    }
  }
  return false;
}

Status recoverInterruptedSwap(const fs::path& folder) {
  std::error_code ec;
  // A target that is not a folder, or does not exist yet, has nothing to recover.
  if (!fs::is_directory(folder, ec)) return {};
  if (hasInterruptedSwap(folder)) {
    auto plan = readMarker(folder);
    if (!plan) return Error{plan.error()};
    const bool done = plan->direction == SwapPlan::Direction::Finish ? runForward(folder, *plan)
                                                                     : runBackward(folder, *plan);
    // On failure the marker and the leftovers stay, so the set-aside files survive for the next
    // attempt.
    if (!done) {
      return Error{"The unfinished file swap in " + folder.string() +
                   " could not be completed. Nothing more was changed; restore the data set from a backup."};
    }
    removeMarker(folder);
  }
  // Runs also without a marker: it clears staging folders that a process killed before writing any
  // marker left behind.
  removeLeftovers(folder);
  return {};
}

Result<StagedReplace> StagedReplace::begin(const fs::path& target) {
  if (Status recovered = recoverInterruptedSwap(target); !recovered) return Error{recovered.error()};
  auto staging = makeHiddenFolder(target, kIncomingPrefix);
  if (!staging) return Error{staging.error()};
  return StagedReplace(target, staging.value());
}

StagedReplace::StagedReplace(fs::path target, fs::path staging)
    : target_(std::move(target)), staging_(std::move(staging)) {}

StagedReplace::StagedReplace(StagedReplace&& other) noexcept
    : target_(std::move(other.target_)),
      staging_(std::move(other.staging_)),
      replaced_(std::move(other.replaced_)),
      steps_(std::move(other.steps_)),
      applied_(other.applied_),
      keepReplaced_(other.keepReplaced_) {
  // The moved-from object no longer owns the folders, so its destructor must not delete them.
  other.staging_.clear();
  other.replaced_.clear();
  other.applied_ = false;
}

StagedReplace::~StagedReplace() {
  std::error_code ec;
  if (!staging_.empty()) fs::remove_all(staging_, ec);
  // Once this object is gone the swap can no longer be undone, because the set-aside files are
  // deleted here unless an undo failed.
  if (!replaced_.empty() && !keepReplaced_) fs::remove_all(replaced_, ec);
}

namespace {

SwapPlan planSwap(const fs::path& target, const fs::path& staging, const fs::path& replaced,
                  const std::vector<fs::path>& staged) {
  // Journal steps come first, then one R or N step per staged file. For example, staging "x.db"
  // while the target holds "x.db-wal" gives J x.db-wal, then R x.db, provided `isTableFileName`
  // accepts "x.db".
  SwapPlan plan{staging, replaced, SwapPlan::Direction::Finish, {}};
  const std::set<fs::path> stagedSet(staged.begin(), staged.end());
  for (const fs::path& relative : staged) {
    if (!isTableFileName(relative.filename().string())) continue;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
      fs::path journal = relative;
      journal += suffix;
      // A journal that is itself staged is moved in by its own R or N step instead of being set
      // aside.
      if (!stagedSet.contains(journal) && isPresent(target / journal)) plan.steps.push_back({'J', journal});
    }
  }
  for (const fs::path& relative : staged)
    plan.steps.push_back({isPresent(target / relative) ? 'R' : 'N', relative});
  return plan;
}

}  // namespace

Status StagedReplace::apply() {
  std::error_code ec;
  std::vector<fs::path> staged;
  for (auto it = fs::recursive_directory_iterator(staging_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Only regular files are listed; `moveFile` recreates their sub-folders.
    if (it->is_regular_file()) staged.push_back(it->path().lexically_relative(staging_));
  }
  if (ec) return Error{"Cannot open file " + staging_.string()};
  // Sorting makes the step order the same on every run.
  std::sort(staged.begin(), staged.end());

  auto made = makeHiddenFolder(target_, kReplacedPrefix);
  if (!made) return Error{made.error()};
  replaced_ = made.value();

  const SwapPlan plan = planSwap(target_, staging_, replaced_, staged);
  // Kept for `undo`, which replays them backward.
  steps_ = plan.steps;
  // The staged files must be on the disk before the marker says they are the data set to come.
  syncFolder(staging_);
  // If the marker cannot be written, no file has moved and `applied_` stays false.
  if (Status marked = writeMarker(target_, plan); !marked) return marked;
  // Set before the first rename, so the `undo` below also covers a partial forward run.
  applied_ = true;
  if (!runForward(target_, plan)) {
    undo();
    return Error{"Cannot create file " + target_.string()};
  }
  removeMarker(target_);
  return {};
}

void StagedReplace::undo() {
  if (!applied_) return;
  // Marked first: a crash while undoing is finished by the next start in the same direction.
  const SwapPlan plan{staging_, replaced_, SwapPlan::Direction::Undo, steps_};
  // Without a marker nothing is moved. `applied_` stays true so a later call can try again, and
  // the set-aside files are kept.
  if (!writeMarker(target_, plan)) {
    keepReplaced_ = true;
    return;
  }
  if (runBackward(target_, plan)) {
    removeMarker(target_);
  } else {
    // A partial undo keeps its undo marker in the target, so the next start finishes it; the
    // set-aside folder must therefore survive.
    keepReplaced_ = true;
  }
  applied_ = false;
}

}  // namespace tavrel::shell
