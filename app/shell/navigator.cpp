/*
 * Builds the four record-navigator controls from one shared table, either as toolbar actions or as
 * plain tool buttons. Both builders walk kMoves in table order, so First, Prior, Next and Last
 * always come in that sequence, and each control calls `go` with its own step.
 */
#include "app/shell/navigator.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace tavrel::app {

namespace {

// One row per step: caption and hint word, action object name, button object name, button text and
// style icon.
struct Move {
  store::Step step;
  const char* word;
  const char* action;
  const char* button;
  const char* arrow;
  QStyle::StandardPixmap icon;
};

constexpr Move kMoves[] = {
    {store::Step::First, "First", "actionFirst", "SBFirst", "|<", QStyle::SP_MediaSkipBackward},
    {store::Step::Prior, "Prior", "actionPrior", "SBPrior", "<", QStyle::SP_MediaSeekBackward},
    {store::Step::Next, "Next", "actionNext", "SBNext", ">", QStyle::SP_MediaSeekForward},
    {store::Step::Last, "Last", "actionLast", "SBLast", ">|", QStyle::SP_MediaSkipForward},
};

}  // namespace

std::vector<QAction*> addNavigatorActions(QToolBar* bar, QWidget* owner, const StepTo& go) {
  std::vector<QAction*> actions;
  for (const Move& move : kMoves) {
    auto* action = new QAction(QString::fromLatin1(move.word), owner);
    action->setObjectName(QString::fromLatin1(move.action));
    action->setToolTip(QString::fromLatin1(move.word));
    action->setIcon(owner->style()->standardIcon(move.icon));
    bar->addAction(action);
    // `go` is copied into the lambda, so the caller's function object may go away; `owner` as
    // context ends the connection with it.
    QObject::connect(action, &QAction::triggered, owner, [go, step = move.step] { go(step); });
    actions.push_back(action);
  }
  return actions;
}

std::array<QToolButton*, 4> makeNavigatorButtons(QWidget* parent, const char* what, const StepTo& go) {
  std::array<QToolButton*, 4> buttons{};
  // The button index doubles as the kMoves row, which works because the table has exactly four
  // rows.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Move& move = kMoves[i];
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(move.button));
    button->setText(QString::fromLatin1(move.arrow));
    // The hint joins the word and `what`, so "Next" with "School" gives "Next School".
    button->setToolTip(
        QStringLiteral("%1 %2").arg(QString::fromLatin1(move.word), QString::fromLatin1(what)));
    QObject::connect(button, &QToolButton::clicked, parent, [go, step = move.step] { go(step); });
    buttons[i] = button;
  }
  return buttons;
}

}  // namespace tavrel::app
