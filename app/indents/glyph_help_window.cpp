/*
 * Builds the help dialog as a layout grid. Each of four trait rows (constraint, group) gives a
 * bold title, an optional note line, and one line of four glyph and caption pairs, one pair per
 * column kind (cluster, restricted). The glyphs come from indentGlyph, the same drawing the indent
 * grid view uses for its cells. An "O&k" button accepts the dialog.
 */
#include "app/indents/glyph_help_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/indents/indent_glyphs.h"

namespace tavrel::app {

namespace {

QLabel* glyphLabel(const indents::GlyphTraits& traits, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(indentGlyph(traits));
  // The label is two pixels wider and taller than the glyph, which leaves room for the box frame
  // around it.
  label->setFixedSize(kGlyphSize + 2, kGlyphSize + 2);
  label->setFrameShape(QFrame::Box);
  return label;
}

}  // namespace

GlyphHelpWindow::GlyphHelpWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF21"));
  setWindowTitle(QStringLiteral("Active Indents Grid Help"));
  // constraint and group become the glyph's red square frame and olive shade.
  struct Row {
    const char* title;
    const char* note;
    bool constraint;
    bool group;
  };
  const Row rows[] = {
      {"Simple Indents:", nullptr, false, false},
      {"Indents with Constraint :", "(indicated by square boundary around graphic)", true, false},
      {"Indents with Class/Resource that is a Group:", "(indicated by shade over graphic)", false, true},
      {"Indents with Constraint as well as Group:", "(indicated by both, the square boundary as well as shade)",
       true, true},
  };
  // The captions' "&&" shows as "&": these labels carry no access key.
  struct Column {
    const char* caption;
    bool cluster;
    bool restricted;
  };
  // cluster picks the "V" over the sun, and restricted makes the sun hollow or the "V" a fork.
  const Column columns[] = {
      {"Regular", false, false},
      {"& One per day", false, true},
      {"Cluster", true, false},
      {"& No Recess", true, true},
  };
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  // The next free layout row. Each trait row uses two or three: the first row has no note, so its
  // title goes on 0 and its glyphs on 1, and the second row's title, note and glyphs go on 2, 3
  // and 4.
  int line = 0;
  for (const Row& row : rows) {
    auto* title = new QLabel(QString::fromLatin1(row.title), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // Eight layout columns hold the four glyph and caption pairs.
    grid->addWidget(title, line++, 0, 1, 8);
    if (row.note) grid->addWidget(new QLabel(QString::fromLatin1(row.note), this), line++, 0, 1, 8);
    // at advances by two per column, so glyphs land in columns 0, 2, 4 and 6 and captions in 1, 3,
    // 5 and 7.
    int at = 0;
    for (const Column& column : columns) {
      // empty is false so indentGlyph draws a figure. proxy and marked are not named here.
      const indents::GlyphTraits traits{.empty = false,
                                        .cluster = column.cluster,
                                        .constraint = row.constraint,
                                        .group = row.group,
                                        .restricted = column.restricted};
      grid->addWidget(glyphLabel(traits, this), line, at++);
      grid->addWidget(new QLabel(QString::fromLatin1(column.caption), this), line, at++);
    }
    ++line;
  }
  auto* ok = new QPushButton(QStringLiteral("O&k"), this);
  ok->setObjectName(QStringLiteral("BOk"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(ok, 0, Qt::AlignRight);
}

}  // namespace tavrel::app
