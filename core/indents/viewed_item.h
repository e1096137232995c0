// The class, resource or subject the indent window shows: the current row of the session's class,
// resource or subject list, which the window's navigator steps through and its list select sets,
// so that the other windows opened from it find the same item current.
#pragma once

#include <optional>

#include "core/indents/indent_creation.h"
#include "core/store/session.h"

namespace tavrel::indents {

// The current item of the view kind ("C", "T", "S"), if the list has one.
std::optional<IndentView> viewedItem(store::Session& session, char viewKind);
// Makes the item current; false when its list does not hold it.
bool selectViewedItem(store::Session& session, IndentView view);
// First, prior, next or last item of the list; the item then current.
std::optional<IndentView> stepViewedItem(store::Session& session, char viewKind, store::Step step);
// Whether the view's list has an item (the window's view commands are offered only then).
bool viewHasItems(store::Session& session, char viewKind);

}  // namespace tavrel::indents
