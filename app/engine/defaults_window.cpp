/*
 * Builds the Defaults dialog from two field tables, one row per default limit with its edit and
 * its "Update" box, and indexes both edits_ and boxes_ by the limit's enum value through slot. On
 * each non-spontaneous show it reloads the five values from the institution record, clears the
 * boxes and enables the class or resource side by what availableUpdates allows. The event filter
 * checks an edit each time it loses focus. The two update buttons and closing first check the
 * focused edit, so a refused value stops the command and puts the focus back on the edit, with the
 * value it held on entry.
 */
#include "app/engine/defaults_window.h"
#include "app/setup/typed_boxes.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/shell/busy_cursor.h"
#include "app/shell/guarded.h"

namespace tavrel::app {

using engine::DefaultLimit;

namespace {

// Ties a limit to its caption and to the object names of its edit and its check box.
struct Field {
  DefaultLimit limit;
  const char* caption;
  const char* edit;
  const char* box;
};

constexpr Field kClassFields[] = {
    {DefaultLimit::SubjectPerClass, "For Class per Day upper limit of Subject:", "DBESubCls", "ChBxSubCls"},
    {DefaultLimit::ResourcePerClass, "For Class per Day upper limit of Resource:", "DBETchCls", "ChBxTchCls"},
};
constexpr Field kResourceFields[] = {
    {DefaultLimit::ResourcePerDay, "Per Day upper limit of Resource:", "DBEDay", "ChBxDay"},
    {DefaultLimit::ResourcePerWeek, "Per Week upper limit of Resource:", "DBEWeek", "ChBxWeek"},
    {DefaultLimit::ResourceSequence, "Sequence Continuity upper limit of Resource:", "DBESeq", "ChBxSeq"},
};

}  // namespace

DefaultsWindow::DefaultsWindow(shell::Application& application, ShowHelp showHelp, QWidget* parent)
    : QDialog(parent), application_(application), progress_(this) {
  setObjectName(QStringLiteral("TF25"));
  setWindowTitle(QStringLiteral("Defaults"));
  setModal(true);

  auto section = [this](const char* title, const auto& fields) {
    auto* group = new QGroupBox(QString::fromLatin1(title), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Periods"), group), 0, 1);
    auto* update = new QLabel(QStringLiteral("Update"), group);
    grid->addWidget(update, 0, 2);
    int row = 1;
    for (const Field& field : fields) {
      // Only the weekly limit takes three digits; every other limit takes two.
      const int digits = field.limit == DefaultLimit::ResourcePerWeek ? 3 : 2;
      QLineEdit* edit = limitBox(group, field.edit, digits, 60);
      edit->installEventFilter(this);
      auto* label = new QLabel(QString::fromLatin1(field.caption), group);
      label->setBuddy(edit);
      auto* box = new QCheckBox(group);
      box->setObjectName(QString::fromLatin1(field.box));
      box->setToolTip(QStringLiteral("Click box to Select"));
      grid->addWidget(label, row, 0);
      grid->addWidget(edit, row, 1);
      grid->addWidget(box, row, 2, Qt::AlignCenter);
      // slot casts the enum straight to an index, so each limit's enum value must be below kLimits
      // for these arrays.
      edits_[slot(field.limit)] = edit;
      boxes_[slot(field.limit)] = box;
      ++row;
    }
    grid->setColumnStretch(0, 1);
    return group;
  };
  QGroupBox* classes = section("Class Defaults:", kClassFields);
  QGroupBox* resources = section("Resource Defaults:", kResourceFields);

  auto button = [this](const char* caption, const char* name, const char* hint) {
    auto* made = new QPushButton(QString::fromLatin1(caption), this);
    made->setObjectName(QString::fromLatin1(name));
    made->setToolTip(QString::fromLatin1(hint));
    made->setAutoDefault(false);
    return made;
  };
  updateClasses_ = button("Update &Classes", "BUpdCls", "Updates All the Classes with the defaults");
  connect(updateClasses_, &QPushButton::clicked, this, &DefaultsWindow::updateClasses);
  updateResources_ = button("Update &Resources", "BUpdTch", "Updates All the Resources with the defaults");
  connect(updateResources_, &QPushButton::clicked, this, &DefaultsWindow::updateResources);
  QPushButton* close = button("C&lose", "BClose", "Saves the defaults and exits");
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(updateClasses_);
  buttons->addWidget(updateResources_);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(classes);
  layout->addWidget(resources);
  layout->addWidget(progress_.widget());
  layout->addLayout(buttons);
  setMinimumWidth(520);
  addHelpKey(*this, "F25", std::move(showHelp));
}

QLineEdit* DefaultsWindow::edit(DefaultLimit limit) const {
  return edits_[slot(limit)];
}
QCheckBox* DefaultsWindow::updateBox(DefaultLimit limit) const {
  return boxes_[slot(limit)];
}

void DefaultsWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show, such as a restore from minimised, reloads nothing, so what the person
  // typed stays.
  if (event->spontaneous()) return;
  guarded(prompter(), [this] {
    session().pendingWindow = 'N';
    const store::TInst institution = application_.store().institution();
    for (DefaultLimit limit : {DefaultLimit::SubjectPerClass, DefaultLimit::ResourcePerClass,
                               DefaultLimit::ResourcePerDay, DefaultLimit::ResourcePerWeek,
                               DefaultLimit::ResourceSequence}) {
      edits_[slot(limit)]->setText(QString::number(engine::defaultLimitValue(institution, limit)));
    }
    // Every update box starts unchecked at each opening, so an update pushes nothing until boxes
    // are ticked again.
    for (QCheckBox* box : boxes_) box->setChecked(false);
    progress_.hide();
    // The same answer gates both a side's button and its boxes, so a side that cannot be updated
    // can be neither ticked nor run.
    const engine::DefaultUpdates allowed = engine::availableUpdates(application_.store(), session().schoolCode());
    updateClasses_->setEnabled(allowed.classes);
    updateResources_->setEnabled(allowed.resources);
    for (const Field& field : kClassFields) boxes_[slot(field.limit)]->setEnabled(allowed.classes);
    for (const Field& field : kResourceFields) boxes_[slot(field.limit)]->setEnabled(allowed.resources);
  });
}

bool DefaultsWindow::leaveEdit(QLineEdit* edit) {
  // The edit is mapped back to its limit by its index in edits_; a pointer that is not found
  // leaves SubjectPerClass.
  DefaultLimit limit = DefaultLimit::SubjectPerClass;
  for (std::size_t i = 0; i < edits_.size(); ++i) {
    if (edits_[i] == edit) limit = static_cast<DefaultLimit>(i);
  }
  bool stored = true;
  // setDefaultLimit decides whether the text is accepted; on refusal the edit gets back the text
  // it had when the focus entered it, and the focus returns to it.
  guarded(prompter(), [&] { stored = engine::setDefaultLimit(session(), limit, edit->text().toStdString()); });
  if (!stored) {
    edit->setText(valueAtEntry_);
    edit->setFocus();
  }
  return stored;
}

bool DefaultsWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  // Captured on every entry, this is the value a refused edit falls back to.
  if (edit && event->type() == QEvent::FocusIn) valueAtEntry_ = edit->text();
  if (edit && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Putting the focus back into a refused edit moves it out of another one: that is no leaving.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible() && !checking_) {
      checking_ = true;
      leaveEdit(edit);
      checking_ = false;
    }
  }
  // The filter never swallows the event; the edit still gets its own focus handling.
  return QDialog::eventFilter(watched, event);
}

bool DefaultsWindow::leaveFocusedEdit() {
  // A button run from the keyboard leaves the edit in hand without the focus moving: what it holds
  // is checked and stored first, so the update pushes what the person sees.
  auto* focused = qobject_cast<QLineEdit*>(focusWidget());
  // With no line edit focused there is nothing to check, and the command goes on.
  return !focused || leaveEdit(focused);
}

void DefaultsWindow::updateClasses() {
  runUpdate([this] {
    // The per-class resource box goes first and the per-class subject box second, in the order
    // updateClasses takes them.
    engine::updateClasses(session(), progress_, boxes_[slot(DefaultLimit::ResourcePerClass)]->isChecked(),
                          boxes_[slot(DefaultLimit::SubjectPerClass)]->isChecked());
  });
}

void DefaultsWindow::updateResources() {
  runUpdate([this] {
    engine::updateResources(session(), progress_, boxes_[slot(DefaultLimit::ResourcePerDay)]->isChecked(),
                            boxes_[slot(DefaultLimit::ResourcePerWeek)]->isChecked(),
                            boxes_[slot(DefaultLimit::ResourceSequence)]->isChecked());
  });
}

void DefaultsWindow::runUpdate(const std::function<void()>& update) {
  // A refused value ends the update before anything is pushed.
  if (!leaveFocusedEdit()) return;
  guarded(prompter(), [&] {
    BusyCursor busy;
    // HideBar hides the progress panel when the lambda's scope ends, whether update returns or
    // leaves by an exception.
    struct HideBar {
      ProgressPanel& bar;
      ~HideBar() { bar.hide(); }
    } hideBar{progress_};
    update();
  });
}

void DefaultsWindow::done(int result) {
  // A refused value keeps the dialog open: QDialog::done is not reached and the defaults are not
  // closed.
  if (!leaveFocusedEdit()) return;
  guarded(prompter(), [this] { engine::closeDefaults(session()); });
  QDialog::done(result);
}

}  // namespace tavrel::app
