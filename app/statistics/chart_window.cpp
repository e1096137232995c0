/*
 * Builds the shared chart dialog: a tab widget whose tabs each hold a SliceChart above an advice
 * label, a button row with Animate, extra commands, Print and the close button, and F1 for help.
 * Subclasses supply computePages and helpTopic; showEvent rebuilds the tabs from computePages on
 * every programmatic showing, and done removes them again. Ticking Animate runs the timer, whose
 * ticks turn the chart of every tab. Page numbers count from 1 and are turned into tab indexes by
 * subtracting one.
 */
#include "app/statistics/chart_window.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/charts/slice_chart.h"

namespace tavrel::app {

namespace {

// Bar pages get a bar chart; every other kind is drawn as a pie.
SliceChart::Kind kindOf(indents::ChartKind kind) {
  return kind == indents::ChartKind::Bar ? SliceChart::Kind::Bar : SliceChart::Kind::Pie;
}

// One label line per advice line; an empty list gives an empty text.
QString joinedLines(const std::vector<std::string>& lines) {
  QStringList joined;
  for (const std::string& line : lines) joined << QString::fromStdString(line);
  return joined.join(QLatin1Char('\n'));
}

}  // namespace

// Date and time joined by one space, each in the system locale's short format.
std::string chartDateStamp() {
  const QDateTime now = QDateTime::currentDateTime();
  const QLocale locale = QLocale::system();
  return (locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
          locale.toString(now.time(), QLocale::ShortFormat))
      .toStdString();
}

ChartWindow::ChartWindow(const QString& code, const QString& printCaption, const QString& closeCaption,
                         ShowHelp showHelp, QWidget* parent)
    : QDialog(parent),
      showHelp_(std::move(showHelp)),
      pages_(new QTabWidget(this)),
      animate_(new QCheckBox(QStringLiteral("Animate"), this)),
      timer_(new QTimer(this)),
      commands_(new QHBoxLayout),
      print_(new QPushButton(printCaption, this)),
      close_(new QPushButton(closeCaption, this)) {
  // The code becomes the dialog's object name, which the picture watches compare with the active
  // modal widget.
  setObjectName(code);
  setModal(true);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  animate_->setObjectName(QStringLiteral("ChBxAnimate"));
  timer_->setObjectName(QStringLiteral("Timer1"));
  // The timer runs only while Animate is ticked.
  timer_->setInterval(kTurnIntervalMs);
  print_->setObjectName(QStringLiteral("BPrint"));
  close_->setObjectName(QStringLiteral("BOk"));
  close_->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(animate_);
  buttons->addStretch(1);
  // Commands added later land between the stretch and Print, so they show left of the print
  // button.
  buttons->addLayout(commands_);
  buttons->addWidget(print_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons);

  connect(animate_, &QCheckBox::toggled, this, [this](bool on) { on ? timer_->start() : timer_->stop(); });
  connect(timer_, &QTimer::timeout, this, [this] { turnPies(); });
  connect(print_, &QPushButton::clicked, this, [this] { printChart(); });
  connect(close_, &QPushButton::clicked, this, [this] { accept(); });
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setObjectName(QStringLiteral("HelpKey"));
  // Window context lets F1 fire from any widget inside the dialog.
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, [this] {
    // Without a help opener F1 does nothing.
    if (showHelp_) showHelp_(helpTopic());
  });
  // Ten pages must show their tabs side by side on a screen of 1024 × 768.
  pages_->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 4px; }"));
  QFont tabFont = pages_->tabBar()->font();
  // The tab text shrinks to 90 percent, for example 9 points become 8.1.
  tabFont.setPointSizeF(tabFont.pointSizeF() * 0.9);
  pages_->tabBar()->setFont(tabFont);
  resize(1016, 680);
}

QPushButton* ChartWindow::addCommand(const QString& caption, const QString& name) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(name);
  commands_->addWidget(button);
  return button;
}

int ChartWindow::pageCount() const {
  return pages_->count();
}

SliceChart* ChartWindow::chart(int page) const {
  // Page 1 is tab index 0; widget() gives null out of range, so page 0 or pageCount() + 1 gives
  // null.
  QWidget* tab = pages_->widget(page - 1);
  return tab ? tab->findChild<SliceChart*>() : nullptr;
}

SliceChart* ChartWindow::visibleChart() const {
  return chart(visiblePage());
}

QLabel* ChartWindow::advice(int page) const {
  QWidget* tab = pages_->widget(page - 1);
  return tab ? tab->findChild<QLabel*>() : nullptr;
}

int ChartWindow::visiblePage() const {
  // With no tabs currentIndex is -1, so the visible page is 0 and visibleChart is null.
  return pages_->currentIndex() + 1;
}

void ChartWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Showings sent by the window system, such as restoring a minimized window, keep the current
  // pages and animation state.
  if (event->spontaneous()) return;
  animate_->setChecked(false);
  showPages(computePages());
  // The first page is clamped into range: 12 with ten pages selects tab index 9; with no pages the
  // clamp gives 1, index 0.
  pages_->setCurrentIndex(std::clamp(firstPage_, 1, std::max(1, pageCount())) - 1);
}

void ChartWindow::done(int result) {
  // Unticking emits toggled(false), whose handler stops the timer before the pages go.
  animate_->setChecked(false);  // the timer stops with it
  clearPages();
  QDialog::done(result);
}

void ChartWindow::showPages(const std::vector<indents::ChartPage>& pages) {
  // Cleared first, so showing again does not add a second set of tabs.
  clearPages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const indents::ChartPage& page = pages[i];
    auto* tab = new QWidget;
    auto* chart = new SliceChart({.kind = kindOf(page.kind)}, tab);
    // Names count from 1, matching page numbers: Chart1 and PnlAdvice1 sit on the first tab.
    chart->setObjectName(QStringLiteral("Chart%1").arg(i + 1));
    chart->showPage(page);
    auto* advice = new QLabel(joinedLines(page.advice), tab);
    advice->setObjectName(QStringLiteral("PnlAdvice%1").arg(i + 1));
    advice->setFrameShape(QFrame::Panel);
    advice->setFrameShadow(QFrame::Sunken);
    advice->setMargin(6);
    // A page without advice keeps its label, hidden, so advice(page) still finds it.
    advice->setVisible(!page.advice.empty());
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(chart, 1);
    layout->addWidget(advice);
    pages_->addTab(tab, QString::fromStdString(page.caption));
  }
}

void ChartWindow::clearPages() {
  while (pages_->count() > 0) {
    QWidget* tab = pages_->widget(0);
    // removeTab leaves the widget alive, so the tab and its chart are deleted here.
    pages_->removeTab(0);
    delete tab;
  }
}

void ChartWindow::turnPies() {
  // Every tab's chart turns, not only the visible one, so all pages stay in step.
  for (int page = 1; page <= pageCount(); ++page) {
    if (SliceChart* shown = chart(page)) shown->turn(kTurnDegrees);
  }
}

void ChartWindow::printChart() {
  // With no pages there is nothing to print and no dialog opens.
  if (!visibleChart()) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  // Cancelling the dialog prints nothing.
  if (dialog.exec() == QDialog::Accepted) printVisibleChart(printer);
}

bool ChartWindow::printVisibleChart(QPrinter& printer) {
  SliceChart* shown = visibleChart();
  // False both when there is no visible chart and when the chart's print fails.
  return shown && shown->print(printer);
}

}  // namespace tavrel::app
