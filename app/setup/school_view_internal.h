// What the files of the school view share and nobody else sees: the parts each grid and details
// panel is made of, the words each grid puts into the captions, and a few small makers.
#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

#include "app/setup/school_view.h"
#include "core/indents/indent_scope.h"
#include "core/setup/item_grid.h"
#include "core/setup/items.h"

namespace tavrel::app {

struct SchoolView::Grid {
  ItemGridModel* model = nullptr;
  QTableView* view = nullptr;
  QGroupBox* box = nullptr;
  QWidget* filters = nullptr;
  QComboBox* status = nullptr;
  QComboBox* basis = nullptr;
  QToolButton* single = nullptr;
  QToolButton* multi = nullptr;
};

struct SchoolView::Panel {
  QGroupBox* box = nullptr;
  QLineEdit* name = nullptr;
  QLineEdit* available = nullptr;
  QLineEdit* indented = nullptr;
  QLineEdit* indentedGroup = nullptr;
  QLineEdit* allocated = nullptr;
  QLineEdit* allocatedGroup = nullptr;
  QCheckBox* group = nullptr;
  QCheckBox* partTime = nullptr;
  QLineEdit* perSequence = nullptr;
  QLineEdit* perDay = nullptr;
  QLineEdit* perWeek = nullptr;
  QToolButton* attribute = nullptr;
  std::vector<QLineEdit*> counters;
};

struct SchoolView::ItemCommand {
  QAction* action;
  bool setup::ItemCommands::*allowed;
};

namespace school_view_internal {

inline constexpr int kCellWidth = 128;
inline constexpr int kCellHeight = 30;
inline constexpr int kNameWidth = 25;

inline constexpr std::array<setup::GridKind, 3> kKinds = {setup::GridKind::Class, setup::GridKind::Resource,
                                                          setup::GridKind::Subject};

inline QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

inline int slot(setup::GridKind kind) {
  return static_cast<int>(kind);
}

inline setup::ItemKind itemKind(setup::GridKind kind) {
  return kind == setup::GridKind::Class ? setup::ItemKind::Class : setup::ItemKind::Resource;
}

// The words each grid puts into the captions it sets.
struct KindWords {
  const char* singular;  // "Class"
  const char* plural;    // "Classes"
  const char* all;       // "Applies to All Classes:"
  const char* itemView;  // hint / popup
  const char* itemViewPopup;
  const char* timetableHint;  // on entering the grid
  const char* timetableHintChosen;
  const char* timetablePopup;
  const char* timetablePopupChosen;
  const char* listHint;
  const char* listPopup;
  const char* createMultiple;
  const char* deleteAll;
  const char* gridHelp;
  const char* statisticsAll;
  const char* noNameForEdit;
};

const KindWords& words(setup::GridKind kind);
indents::IndentScope scopeOf(setup::GridKind kind, int code);
QToolButton* barButton(QWidget* parent, const char* name, int pictureNumber);
QLineEdit* counterBox(QWidget* parent, const char* name);

}  // namespace school_view_internal
}  // namespace tavrel::app
