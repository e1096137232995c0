/*
 * Helpers shared by the school view's files. words gives the caption texts for each grid kind,
 * scopeOf maps a grid kind and an item code to an indent scope, and two makers build a flat
 * picture button and a read-only counter box.
 */
#include "app/setup/school_view_internal.h"

#include <QLineEdit>
#include <QToolButton>

#include "app/shell/pictures.h"

namespace tavrel::app::school_view_internal {

using setup::GridKind;

// The three tables are built once, on the first call. Any kind other than Class or Resource falls
// through to the subject words.
const KindWords& words(GridKind kind) {
  static const KindWords classes{"Class", "Classes", "Applies to All Classes:", "Class View", "Cl&ass View",
                                 "Class Availability/Timetble", "Class Availability/Timetable",
                                 "Class Availability/&Timetable", "Class Availability/&Timetable",
                                 "Class List Select", "Class List S&elect", "Create &Multiple Classes",
                                 "Delete A&ll Classes", "Class Grid &Help", "&Statistics All Classes",
                                 "No Class name entered for edit."};
  static const KindWords resources{"Resource", "Resources", "Applies to All Resources:", "Resource View",
                                   "Resource V&iew", "Resource Availability/Timetble",
                                   "Resource Availability/Timetable", "Resource &Availability/Timetable",
                                   "Resource &Availabilty/Timetable", "Resource List Select",
                                   "Res&ource List Select", "Create &Multiple Resources", "Delete A&ll Resources",
                                   "Resource Grid &Help", "&Statistics All Resources",
                                   "No Resource name entered for edit."};
  static const KindWords subjects{"Subject", "Subjects", "Applies to All Subjects:", "Subject View",
                                  "Subject &View", "", "", "", "", "Subject List Select", "S&ubject List Select",
                                  "Create &Multiple Subjects", "Delete A&ll Subjects", "Subject Grid &Help",
                                  "&Statistics All Subjects", "No Subject name entered for edit."};
  switch (kind) {
    case GridKind::Class:
      return classes;
    case GridKind::Resource:
      return resources;
    case GridKind::Subject:
      break;
  }
  return subjects;
}

// Uses the same fallback as words: any kind other than Class or Resource gets a subject scope.
indents::IndentScope scopeOf(GridKind kind, int code) {
  switch (kind) {
    case GridKind::Class:
      return indents::IndentScope::ofClass(code);
    case GridKind::Resource:
      return indents::IndentScope::ofResource(code);
    case GridKind::Subject:
      break;
  }
  return indents::IndentScope::ofSubject(code);
}

QToolButton* barButton(QWidget* parent, const char* name, int pictureNumber) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIconSize(QSize(28, 28));
  button->setAutoRaise(true);
  // A picture number of zero or below leaves the button without an icon.
  if (pictureNumber > 0) button->setIcon(picture(pictureNumber));
  return button;
}

QLineEdit* counterBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setReadOnly(true);
  // Read-only and reached only by clicking, so tabbing skips the counter boxes while their text
  // can still be selected.
  box->setFocusPolicy(Qt::ClickFocus);
  box->setMaximumWidth(56);
  return box;
}

}  // namespace tavrel::app::school_view_internal
