/*
 * Shows the indents of one grid of the viewed item, passive or active as `activeGrid` says, as a
 * read-only table in which one row can be chosen. Rows come from `indents::indentTable` for the
 * session's school, and each row keeps its serial on its first cell. `selectRow` reads that serial
 * into `chosen_` and accepts the dialog. The Select button and a double-click both go through
 * `selectRow`. Close rejects and leaves `chosen_` at 0, so a caller reads `chosenSerial` only
 * after `exec` returns Accepted.
 */
#include "app/indents/indent_table_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/engine/engine_core.h"

namespace tavrel::app {

IndentTableWindow::IndentTableWindow(shell::Application& application, indents::IndentView view, bool activeGrid,
                                     QWidget* parent)
    : QDialog(parent), table_(new QTableWidget(this)) {
  setObjectName(QStringLiteral("TF35"));
  store::Store& store = application.store();
  // The school code is read once, and the caption and the rows both use it, so the table always
  // matches its own title.
  const int school = application.session().schoolCode();
  setWindowTitle(QString::fromStdString(indents::indentTableCaption(store, school, view, activeGrid)));

  table_->setObjectName(QStringLiteral("DBGIndents"));
  table_->setColumnCount(5);
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("Serial"), QStringLiteral("Class"), QStringLiteral("Resource"), QStringLiteral("Subject"),
       QStringLiteral("Priority")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  const std::vector<indents::IndentTableRow> rows = indents::indentTable(store, school, view, activeGrid);
  table_->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const indents::IndentTableRow& indent = rows[static_cast<std::size_t>(row)];
    const QString texts[] = {QString::number(indent.serial), QString::fromStdString(indent.className),
                             QString::fromStdString(indent.resource), QString::fromStdString(indent.subject),
                             QString::fromStdString(indent.priority)};
    for (int column = 0; column < 5; ++column) {
      auto* item = new QTableWidgetItem(texts[column]);
      // The serial is also stored as an int under `Qt::UserRole`, so `selectRow` reads it back
      // without parsing the text shown in the cell.
      if (column == 0) item->setData(Qt::UserRole, indent.serial);
      table_->setItem(row, column, item);
    }
  }
  table_->resizeColumnsToContents();
  table_->horizontalHeader()->setStretchLastSection(true);
  // Preselecting row 0 gives `currentRow` a valid value, so pressing Select at once chooses the
  // first indent. With no rows nothing is selected and Select stays disabled.
  if (!rows.empty()) table_->selectRow(0);

  auto* select = new QPushButton(QStringLiteral("&Select"), this);
  select->setObjectName(QStringLiteral("BSelect"));
  select->setEnabled(!rows.empty());
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("BClose"));
  // Close is kept from being the auto-default button, so Enter does not close the table without a
  // choice.
  close->setAutoDefault(false);
  connect(select, &QPushButton::clicked, this, [this] { selectRow(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { selectRow(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(select);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
  resize(620, 420);
}

void IndentTableWindow::selectRow() {
  const int row = table_->currentRow();
  // `currentRow` is -1 when no row is current. Nothing is chosen then, and the dialog stays open.
  if (row < 0) return;
  chosen_ = table_->item(row, 0)->data(Qt::UserRole).toInt();
  accept();
}

}  // namespace tavrel::app
