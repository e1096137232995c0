// Replacing the files of a folder all at once or not at all, also across a crash.
//
// A restore or an unzip must never leave a data set half old and half new: a table file of one
// state beside a table file of another breaks every counter that spans them. So the new files are
// first gathered in a hidden staging folder inside the target, where a failure costs nothing.
// Only when every file is there are they renamed into place, one rename per file; the files they
// replace are renamed aside first, so that the whole swap can be undone, also after it finished
// (for instance when the new data set will not open). The staging folder lives inside the target
// because a rename is atomic only within one file system, and a target that is a mount point may
// have a parent of another file system or one the person cannot write to.
//
// Before the first rename the plan of the swap is written to a marker file in the target
// (`.tavrel-swap`) and synced; it goes only when the last rename is done. A program killed
// half-way leaves the marker, and `recoverInterruptedSwap` at the next start finishes the swap (or
// finishes undoing it, when the undo was under way), so the folder is always wholly old or wholly
// new before any table is opened.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/result.h"

namespace tavrel::shell {

// One step of a swap: a journal of a replaced table file set aside with it ('J'), or a staged file
// moving in that replaces a file of the target ('R') or is new to it ('N').
struct SwapStep {
  char kind;
  std::filesystem::path relative;
};

class StagedReplace {
 public:
  // Finishes an interrupted swap of `target` first, then creates the staging folder inside it;
  // "Cannot create file <folder>" when it cannot.
  static Result<StagedReplace> begin(const std::filesystem::path& target);

  StagedReplace(StagedReplace&& other) noexcept;
  StagedReplace& operator=(StagedReplace&&) = delete;
  StagedReplace(const StagedReplace&) = delete;
  StagedReplace& operator=(const StagedReplace&) = delete;
  // Removes the staging folder and the replaced files; after an undo that could not put every
  // file back, the replaced files are kept so that nothing is lost.
  ~StagedReplace();

  // Where the new files go, with their sub-folders, before `apply`.
  const std::filesystem::path& staging() const { return staging_; }

  // Moves every staged file to the same relative path in the target. A replaced table file takes
  // its SQLite journal files with it, so that a stale journal is never rolled into the new file.
  // On failure the target is put back as it was and "Cannot create file <name>" is returned.
  Status apply();

  // Puts the target back as it was before `apply`.
  void undo();

 private:
  StagedReplace(std::filesystem::path target, std::filesystem::path staging);

  std::filesystem::path target_;
  std::filesystem::path staging_;
  std::filesystem::path replaced_;
  std::vector<SwapStep> steps_;
  bool applied_ = false;
  bool keepReplaced_ = false;
};

// The marker of a swap under way, inside the target folder.
inline constexpr const char* kSwapMarkerName = ".tavrel-swap";

// At start, before any table of `folder` is opened: a swap that a crash interrupted is finished (or
// its undo finished), and the staging and set-aside folders that a crash left behind are removed.
// Fails only when the marker cannot be read or a rename fails; the folder is then left as it is.
Status recoverInterruptedSwap(const std::filesystem::path& folder);

// True when `folder` holds the marker of a swap that has not finished.
bool hasInterruptedSwap(const std::filesystem::path& folder);
// True when `folder` holds a marker, a staging or a set-aside folder of a swap.
bool hasSwapLeftovers(const std::filesystem::path& folder);

}  // namespace tavrel::shell
