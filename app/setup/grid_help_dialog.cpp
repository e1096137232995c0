/*
 * Builds a modal legend for one grid kind: for class, resource or subject grids it lays out rows
 * of a caption, a 32x32 picture and the words a cell shows, with one Ok button that accepts the
 * dialog.
 */
#include "app/setup/grid_help_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/pictures.h"

namespace tavrel::app {

namespace {

// One legend row; note and second are empty strings where unused, since the loop tests their first
// character.
struct HelpLine {
  const char* title;
  const char* note;  // under the title, may be empty
  int picture;
  const char* first;
  const char* second;  // may be empty
};

}  // namespace

GridHelpDialog::GridHelpDialog(setup::GridKind kind, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF22"));
  setModal(true);
  std::vector<HelpLine> lines;
  switch (kind) {
    case setup::GridKind::Class:
      setWindowTitle(QStringLiteral("Class Grid Help"));
      lines = {{"Simple:", "", kPictureClassCell, "Class", ""},
               {"Group:", "(shaded graphics)", kPictureGroupClassCell, "Class", "Group"}};
      break;
    case setup::GridKind::Resource:
      setWindowTitle(QStringLiteral("Resource Grid Help"));
      lines = {{"Simple:", "", kPictureResourceCell, "Resource", ""},
               {"Group:", "(shaded graphics)", kPictureGroupResourceCell, "Resource", "Group"},
               {"Part Time:", "(partially shaded graphics)", kPicturePartTimeResourceCell, "Resource", "Part Time"}};
      break;
    case setup::GridKind::Subject:
      setWindowTitle(QStringLiteral("Subject Grid Help"));
      lines = {{"Simple:", "", kPictureSubjectCell, "Subject", ""}};
      break;
  }
  auto* table = new QGridLayout;
  int row = 0;
  for (const HelpLine& line : lines) {
    QString title = QString::fromLatin1(line.title);
    // A note goes on a second line under the title, e.g. "Group:" then "(shaded graphics)".
    if (*line.note) title += QLatin1Char('\n') + QString::fromLatin1(line.note);
    table->addWidget(new QLabel(title, this), row, 0);
    auto* shown = new QLabel(this);
    shown->setPixmap(picture(line.picture).pixmap(32, 32));
    table->addWidget(shown, row, 1);
    QString words = QString::fromLatin1(line.first);
    // Words join with a comma, e.g. "Resource, Part Time".
    if (*line.second) words += QStringLiteral(", ") + QString::fromLatin1(line.second);
    table->addWidget(new QLabel(words, this), row, 2);
    ++row;
  }
  // Only the words column stretches, so titles and pictures keep their width.
  table->setColumnStretch(2, 1);

  auto* ok = new QPushButton(QStringLiteral("O&k"), this);
  ok->setObjectName(QStringLiteral("BOk"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(table);
  layout->addLayout(buttons);
  setMinimumWidth(320);
}

}  // namespace tavrel::app
