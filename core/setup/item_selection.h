// The selection window's side of classes and resources: the names it lists, the details it shows
// for the highlighted item (counters, the members it consists of, notes and, for a resource, its
// upper limits and part time), the notes it edits in place, and deleting the highlighted item. The
// indent window starts it on its own class or resource ("the current item"), which cannot be
// deleted from here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/setup/items.h"
#include "core/store/session.h"

namespace tavrel::setup {

struct SelectionEntry {
  int code;
  std::string name;
};

// The school's classes (resources), in name order.
std::vector<SelectionEntry> selectionList(store::Store& store, int school, ItemKind kind);

struct SelectionDetails {
  std::string name;
  int available = 0;
  int indented = 0;
  int indentedMulti = 0;
  int allocated = 0;
  int allocatedMulti = 0;
  // "SELF" for an item that is not a group; a group's members by name, sorted.
  std::vector<std::string> consistsOf;
  std::string notes;
  // Resources.
  int perDay = 0;
  int perWeek = 0;
  int sequence = 0;
  bool partTime = false;
  // "&Item Statistics" is offered for an item with an active indent.
  bool hasActiveIndent = false;
};

std::optional<SelectionDetails> selectionDetails(store::Session& session, ItemKind kind, int code);

// The notes box, stored as it is left; false after a refusal of the notes rule was shown (nothing
// is saved then).
bool saveItemNotes(store::Session& session, ItemKind kind, int code, const std::string& notes);

// The limits-and-status panel of a resource, stored as it is left; each limit is checked against
// the school's week first (the range message is shown and false returned on a refusal).
bool saveResourceStatus(store::Session& session, int code, const std::string& perDay, const std::string& perWeek,
                        const std::string& sequence, bool partTime);

// "&Delete": after "Ok to delete <name>?", refused for the current item of the indent being edited
// ("Cannot delete. Class used in current indent.") and for a member of a group; otherwise the item
// goes with its active indents and member rows, as from the school view.
bool deleteSelectedItem(store::Session& session, ItemKind kind, int code, int currentItemCode);

}  // namespace tavrel::setup
