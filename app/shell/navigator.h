// The record navigator of a window: First, Prior, Next and Last. A window with a toolbar shows
// them as actions with the media icons ("actionFirst" ... "actionLast"); a window with a button bar
// as the "|<", "<", ">", ">|" buttons ("SBFirst" ... "SBLast") whose hints name what they step
// through ("First School", "Prior record", ...). Either way a click runs `go` with its step.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "core/store/session.h"

class QAction;
class QToolBar;
class QToolButton;
class QWidget;

namespace tavrel::app {

using StepTo = std::function<void(store::Step)>;

// Adds the four actions to `bar`, owned by `owner`, each with its name as caption and hint.
std::vector<QAction*> addNavigatorActions(QToolBar* bar, QWidget* owner, const StepTo& go);

// The four buttons, children of `parent`, in order; `what` ends their hints ("School", "record").
std::array<QToolButton*, 4> makeNavigatorButtons(QWidget* parent, const char* what, const StepTo& go);

}  // namespace tavrel::app
