/*
 * Ties the view kind letter to the session's lists: 'T' means resources, 'S' subjects, and any
 * other letter classes. The functions read the list's current row, put its cursor on an item's row
 * by bookmark, step through the list and report whether it is empty.
 */
#include "core/indents/viewed_item.h"

namespace tavrel::indents {

using namespace store;

namespace {

template <class Row>
bool positionOn(Cursor<Row>& cursor, const std::optional<Row>& row) {
  // False when the row was not found or the cursor cannot go to its bookmark.
  return row && cursor.gotoBookmark(row->rowid);
}

int listTable(char viewKind) {
  // The list number Tblop takes: 2 for 'T', 3 for 'S', 1 for any other letter.
  return viewKind == 'T' ? 2 : viewKind == 'S' ? 3 : 1;
}

}  // namespace

std::optional<IndentView> viewedItem(Session& session, char viewKind) {
  switch (viewKind) {
    case 'T':
      if (auto row = session.resources().current()) return IndentView{'T', row->TCHCODE};
      break;
    case 'S':
      if (auto row = session.subjects().current()) return IndentView{'S', row->SUBCODE};
      break;
    default:
      // An unknown view kind is read from the class list and returned as 'C'.
      if (auto row = session.classes().current()) return IndentView{'C', row->CLSCODE};
      break;
  }
  return std::nullopt;
}

bool selectViewedItem(Session& session, IndentView view) {
  Store& store = session.store();
  switch (view.kind) {
    case 'T':
      return positionOn(session.resources(), store.table<TTeac>().find(TTeac::TEACCODE, {session.schoolCode(), view.code}));
    case 'S':
      return positionOn(session.subjects(), store.table<TSubj>().find(TSubj::SUBJCODE, {view.code}));
    default:
      return positionOn(session.classes(), store.table<TClas>().find(TClas::CLASCODE, {session.schoolCode(), view.code}));
  }
}

std::optional<IndentView> stepViewedItem(Session& session, char viewKind, Step step) {
  // Steps first, then reads the current row, so an empty list yields nullopt.
  session.Tblop(step, listTable(viewKind));
  return viewedItem(session, viewKind);
}

bool viewHasItems(Session& session, char viewKind) {
  switch (viewKind) {
    case 'T':
      return !session.resources().empty();
    case 'S':
      return !session.subjects().empty();
    default:
      return !session.classes().empty();
  }
}

}  // namespace tavrel::indents
