/*
 * Builds the timetable print setup dialog on top of a reports::PrintSetup, which holds every tick,
 * timing, title and choice, while the widgets only mirror it. Tick lists and grids write each
 * change straight into the setup, then showTicks or fillGrids copy the setup's state back, with
 * filling_ set so the itemChanged signals those copies raise are ignored. Grid edits, row keys and
 * the preview run through command, which hands them to guarded with the session's prompter.
 * Preview copies the remark, headings and style into the setup and, when the setup's preview
 * returns true, passes its options for the stored date to the preview callback.
 */
#include "app/reports/timetable_print_setup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/shell/guarded.h"

namespace tavrel::app {

using reports::TimetableStyle;

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString fromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

// Number of rows in the period tick list, numbered 1 to 12; the day list instead takes its length
// from the setup's day names.
constexpr int kPeriods = 12;

// Makes an empty two-column grid whose first column is a 56-pixel key column and whose last column
// stretches to fill the width; fillGrids adds the rows later.
QTableWidget* grid(const QString& name, const QString& first, const QString& second, QWidget* parent) {
  auto* table = new QTableWidget(0, 2, parent);
  table->setObjectName(name);
  table->setHorizontalHeaderLabels({first, second});
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  table->setColumnWidth(0, 56);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  return table;
}

// A row of a grid: its number, which nobody edits, and its text.
void setRow(QTableWidget* table, int row, int number, const std::string& text) {
  auto* key = new QTableWidgetItem(QString::number(number));
  key->setFlags(key->flags() & ~Qt::ItemIsEditable);
  // The number also goes into UserRole so the grid handlers read the day or period from column 0
  // instead of parsing the shown text.
  key->setData(Qt::UserRole, number);
  table->setItem(row, 0, key);
  table->setItem(row, 1, new QTableWidgetItem(fromUtf8(text)));
}

}  // namespace

TimetablePrintSetup::TimetablePrintSetup(store::Session& session, int code, std::string isoDate,
                                         Preview showPreview, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), session_(session), isoDate_(std::move(isoDate)), preview_(std::move(showPreview)) {
  setObjectName(QStringLiteral("TF20"));
  setWindowTitle(QStringLiteral("Timetable Print Setup"));
  // Settings are written inside a transaction only when the session has a school; without one
  // nothing is written and PrintSetup is still created.
  guarded(session.prompter(), [&] {
    // The timing and title rows are there before the person wants to type into them.
    if (auto school = session.school()) {
      store::Transaction tx(session.store());
      reports::ensureReportSettings(session.store(), *school);
      tx.commit();
    }
  });
  // The setup must exist before buildTagLists and buildGrids, which read its day names, ticks,
  // timings and titles, and before the remark, headings and style widgets take their starting
  // values.
  setup_ = std::make_unique<reports::PrintSetup>(session, code);

  buildTagLists();
  buildGrids();

  auto* remarkCaption =
      new QLabel(QStringLiteral("<Prayer/Assembly timings or other Remark to print (optional):"), this);
  remarkCaption->setTextFormat(Qt::PlainText);
  remark_ = new QLineEdit(fromUtf8(setup_->remark), this);
  remark_->setObjectName(QStringLiteral("DBERemark"));
  remarkCaption->setBuddy(remark_);

  headings_ = new QCheckBox(QStringLiteral("Print Period Headings"), this);
  headings_->setObjectName(QStringLiteral("ChBxHeadings"));
  headings_->setChecked(setup_->periodHeadings);

  reportType_ = new QGroupBox(QStringLiteral("Report Type"), this);
  reportType_->setObjectName(QStringLiteral("RGReportType"));
  styles_ = new QButtonGroup(this);
  auto* types = new QVBoxLayout(reportType_);
  const std::vector<std::string> names = setup_->reportTypeNames();
  // One radio button per report type name, with the button id equal to the name's index; the first
  // is named RBRegular and every later one RBConsolidated.
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto* button = new QRadioButton(fromUtf8(names[i]), reportType_);
    button->setObjectName(i == 0 ? QStringLiteral("RBRegular") : QStringLiteral("RBConsolidated"));
    styles_->addButton(button, static_cast<int>(i));
    types->addWidget(button);
  }
  // Checks id 0 for Regular and id 1 for any other style; preview reverses this, mapping id 1 to
  // Consolidated and any other id to Regular.
  styles_->button(setup_->style == TimetableStyle::Regular ? 0 : 1)->setChecked(true);
  // A hidden box still keeps its checked button, so preview reads a style either way.
  reportType_->setVisible(setup_->showsReportType());

  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  back->setObjectName(QStringLiteral("BBack"));
  auto* previewButton = new QPushButton(QStringLiteral("&Preview"), this);
  previewButton->setObjectName(QStringLiteral("BPreview"));
  previewButton->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("BCancel"));
  // Back ends the dialog with kBack (2), a result distinct from QDialog's Accepted (1) and
  // Rejected (0), so the caller can tell Back from Cancel; Preview leaves the dialog open.
  connect(back, &QPushButton::clicked, this, [this] { done(kBack); });
  connect(previewButton, &QPushButton::clicked, this, [this] { preview(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Tag lists get stretch 1 and the grids stretch 2, so each grid column takes about twice the
  // width of a tag list.
  auto* columns = new QHBoxLayout;
  columns->addWidget(column(QStringLiteral("Tag Days to print:"), days_, allDays_), 1);
  columns->addWidget(column(QStringLiteral("Tag Periods to print:"), periods_, allPeriods_), 1);
  columns->addWidget(column(QStringLiteral(" Enter Period timings (optional):"), timings_), 2);
  columns->addWidget(column(QStringLiteral("Edit Day Titles (optional):"), dayTitles_), 2);
  auto* options = new QHBoxLayout;
  auto* remarkColumn = new QVBoxLayout;
  remarkColumn->addWidget(remarkCaption);
  remarkColumn->addWidget(remark_);
  remarkColumn->addWidget(headings_);
  remarkColumn->addStretch(1);
  options->addLayout(remarkColumn, 3);
  options->addWidget(reportType_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(back);
  buttons->addWidget(previewButton);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(options);
  layout->addLayout(buttons);
  addHelpKey(*this, "F20", std::move(showHelp));
  resize(900, 520);
}

TimetablePrintSetup::~TimetablePrintSetup() = default;

// Stacks a caption, the body and an optional widget under it in a margin-free holder; the caption
// is the body's buddy, so its mnemonic moves focus to the body, and only the body stretches, so
// the list or grid grows while the caption and Select All keep their height.
QWidget* TimetablePrintSetup::column(const QString& caption, QWidget* body, QWidget* below) {
  auto* holder = new QWidget(this);
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(caption, holder);
  label->setBuddy(body);
  layout->addWidget(label);
  layout->addWidget(body, 1);
  if (below) layout->addWidget(below);
  return holder;
}

// Grid edits, row keys and the preview pass through here; tag and Select All changes call the
// setup directly.
template <class Work>
void TimetablePrintSetup::command(Work work) {
  guarded(session_.prompter(), work);
}

// ---- Days and periods ------------------------------------------------------------------------

void TimetablePrintSetup::buildTagLists() {
  days_ = new QListWidget(this);
  days_->setObjectName(QStringLiteral("CLBxDays"));
  int day = 0;
  for (const std::string& name : setup_->dayNames()) {
    auto* row = new QListWidgetItem(fromUtf8(name), days_);
    // ++day makes the first day 1, so list row r carries r + 1, the same number showTicks passes
    // to dayTagged.
    row->setData(Qt::UserRole, ++day);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
  }
  periods_ = new QListWidget(this);
  periods_->setObjectName(QStringLiteral("CLBxPeriods"));
  for (int period = 1; period <= kPeriods; ++period) {
    auto* row = new QListWidgetItem(QString::number(period), periods_);
    row->setData(Qt::UserRole, period);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
  }
  allDays_ = new QCheckBox(QStringLiteral("Select All"), this);
  allDays_->setObjectName(QStringLiteral("ChBxAllDays"));
  allPeriods_ = new QCheckBox(QStringLiteral("Select All"), this);
  allPeriods_->setObjectName(QStringLiteral("ChBxAllPeriods"));
  // The first check states are written before the handlers below are connected.
  showTicks();

  connect(days_, &QListWidget::itemChanged, this, [this](QListWidgetItem* row) {
    // Ignores the itemChanged that showTicks raises while writing states; without this each
    // written state would be sent back to tagDay and call showTicks again.
    if (filling_) return;
    setup_->tagDay(row->data(Qt::UserRole).toInt(), row->checkState() == Qt::Checked);
    // After one tag, showTicks refreshes every row and both Select All boxes, so Select All turns
    // on when the last missing day is ticked and off when one is unticked.
    showTicks();
  });
  connect(periods_, &QListWidget::itemChanged, this, [this](QListWidgetItem* row) {
    if (filling_) return;
    setup_->tagPeriod(row->data(Qt::UserRole).toInt(), row->checkState() == Qt::Checked);
    showTicks();
  });
  // clicked fires only on user clicks, not on the setChecked calls in showTicks, so this handler
  // needs no filling_ check.
  connect(allDays_, &QCheckBox::clicked, this, [this](bool checked) {
    setup_->selectAllDays(checked);
    showTicks();
  });
  connect(allPeriods_, &QCheckBox::clicked, this, [this](bool checked) {
    setup_->selectAllPeriods(checked);
    showTicks();
  });
}

// Takes every tick from the setup rather than from the widgets; list row r asks about number r +
// 1.
void TimetablePrintSetup::showTicks() {
  // filling_ stays set across all the writes, Select All boxes included, and the grid handlers
  // read the same flag.
  filling_ = true;
  for (int row = 0; row < days_->count(); ++row)
    days_->item(row)->setCheckState(setup_->dayTagged(row + 1) ? Qt::Checked : Qt::Unchecked);
  for (int row = 0; row < periods_->count(); ++row)
    periods_->item(row)->setCheckState(setup_->periodTagged(row + 1) ? Qt::Checked : Qt::Unchecked);
  allDays_->setChecked(setup_->allDaysTagged());
  allPeriods_->setChecked(setup_->allPeriodsTagged());
  filling_ = false;
}

// ---- Timings and day titles ------------------------------------------------------------------

void TimetablePrintSetup::buildGrids() {
  timings_ = grid(QStringLiteral("DGTimings"), QStringLiteral("Period"), QStringLiteral("Time"), this);
  dayTitles_ = grid(QStringLiteral("DGDayTitles"), QStringLiteral("No."), QStringLiteral("Day"), this);
  // Rows are filled before the itemChanged handlers are connected.
  fillGrids();
  connect(timings_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Only edits to the text column reach the setup; column 0 is read-only, and rows written by
    // fillGrids are skipped by filling_.
    if (filling_ || item->column() != 1) return;
    // The period comes from the key cell's UserRole, not the row index; e.g. row 0 holding period
    // 3 sends setTiming(3, text).
    const int period = timings_->item(item->row(), 0)->data(Qt::UserRole).toInt();
    command([&] { setup_->setTiming(period, item->text().toStdString()); });
  });
  connect(dayTitles_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (filling_ || item->column() != 1) return;
    const int day = dayTitles_->item(item->row(), 0)->data(Qt::UserRole).toInt();
    command([&] { setup_->setDayTitle(day, item->text().toStdString()); });
  });
  // The filter on both grids turns Insert, Down on the last row and Ctrl+Delete into setup row
  // commands.
  for (QTableWidget* table : {timings_, dayTitles_}) table->installEventFilter(this);
}

// Resizes each grid to the setup's current list and rewrites every row, so rows the setup dropped
// disappear and new ones appear.
void TimetablePrintSetup::fillGrids() {
  filling_ = true;
  const std::vector<store::TRPTime> timings = setup_->timings();
  timings_->setRowCount(static_cast<int>(timings.size()));
  for (std::size_t i = 0; i < timings.size(); ++i)
    setRow(timings_, static_cast<int>(i), timings[i].RPTMLECT, timings[i].RPTMTIME);
  const std::vector<store::TRPDate> titles = setup_->dayTitles();
  dayTitles_->setRowCount(static_cast<int>(titles.size()));
  for (std::size_t i = 0; i < titles.size(); ++i)
    setRow(dayTitles_, static_cast<int>(i), titles[i].RPDNO, titles[i].RPDDAY);
  filling_ = false;
}

bool TimetablePrintSetup::eventFilter(QObject* watched, QEvent* event) {
  auto* table = qobject_cast<QTableWidget*>(watched);
  // Only key presses on the two grids are handled here; any other object or event goes on to
  // QDialog's filter.
  if (!table || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  // The grids hold one row per day or period: a person edits the texts, never the rows.
  const auto* key = static_cast<QKeyEvent*>(event);
  // With 12 rows, Down on row 11 asks for a new row instead of moving.
  const bool pastLastRow = key->key() == Qt::Key_Down && table->currentRow() == table->rowCount() - 1;
  // Returning true keeps the table from also handling the key.
  if (key->key() == Qt::Key_Insert || pastLastRow) {
    command([this] { setup_->appendRow(); });
    return true;
  }
  // Plain Delete passes through to the table; only Ctrl+Delete deletes a row.
  if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier)) {
    command([this] { setup_->deleteRow(); });
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// ---- "&Preview" ------------------------------------------------------------------------------

void TimetablePrintSetup::preview() {
  // Remark, headings and style are read from the widgets only here, so changing them does nothing
  // to the setup until Preview.
  setup_->remark = remark_->text().toStdString();
  setup_->periodHeadings = headings_->isChecked();
  setup_->style = styles_->checkedId() == 1 ? TimetableStyle::Consolidated : TimetableStyle::Regular;
  bool ready = false;
  // ready starts false, so the callback runs only when setup_->preview() ran and returned true.
  command([&] { ready = setup_->preview(); });
  // A missing callback is skipped; the dialog stays open either way.
  if (ready && preview_) preview_(setup_->options(isoDate_));
}

}  // namespace tavrel::app
