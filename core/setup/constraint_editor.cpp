/*
 * Splits a stored constraint text into at most two condition lines and drives a window of three
 * panels over them: the list of conditions, the condition being built and the value chooser.
 * Commands check that their panel is in front and otherwise return false or a message with nothing
 * changed. The building state (edited line, dimension, comparison, compared-to text, chooser) is
 * cleared by resetBuild before an append or edit and after a condition is accepted or cancelled.
 * Only accept joins the lines and passes them with the week and cluster size to deriveConstraint;
 * on success it stores the outcome and marks the editor closed.
 */
#include "core/setup/constraint_editor.h"

#include <algorithm>
#include <utility>

namespace tavrel::setup {

namespace {

// Found to split the second condition off; the prefix with its trailing space is what a second
// line loses when it moves up to first.
constexpr std::string_view kAndWhere = "and where";
constexpr std::string_view kAndWherePrefix = "and where ";
// "None" and anything shorter holds no condition.
constexpr std::size_t kShortestCondition = 5;

// Strips spaces only; tabs and other blanks stay part of the text.
std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The lines of panel 1 for a stored text: the first condition from its "(" to the first ")" after
// it, the second from "and where" to the end. They are taken as they stand, so that the person sees
// what is stored; "O&k(1)" judges them.
std::vector<std::string> linesOf(std::string_view storedText) {
  const std::string text = readStoredText(storedText);
  const std::string_view body = trimBlanks(text);
  std::vector<std::string> lines;
  // Blank or empty stored text also ends here with no lines.
  if (body.size() < kShortestCondition) return lines;

  // When absent, npos makes the head below the whole body and no second line is added.
  const std::size_t secondAt = body.find(kAndWhere);
  const std::string_view head = body.substr(0, secondAt);
  // The first line runs from the head's first "(" to the first ")" after it, e.g. "x (a) b" gives
  // "(a)"; with no ")" it runs to the head's end, and with no "(" the whole head is kept.
  const std::size_t open = head.find('(');
  std::string_view first = head;
  if (open != std::string_view::npos) {
    const std::size_t close = head.find(')', open);
    first = head.substr(open, close == std::string_view::npos ? std::string_view::npos : close - open + 1);
  }
  first = trimBlanks(first);
  if (!first.empty()) lines.emplace_back(first);
  // The second line keeps its "and where" words; remove strips them if it becomes the first.
  if (secondAt != std::string_view::npos) lines.emplace_back(trimBlanks(body.substr(secondAt)));
  return lines;
}

// The dimension a line is written for: the earlier of "(DAY" and "(PERIOD".
std::optional<Dimension> dimensionOf(std::string_view line) {
  // npos is larger than any position, so a missing marker always loses, e.g. "(DAY" at 3 and no
  // "(PERIOD" gives Day.
  const std::size_t day = line.find("(DAY");
  const std::size_t period = line.find("(PERIOD");
  if (day == std::string_view::npos && period == std::string_view::npos) return std::nullopt;
  return day < period ? Dimension::Day : Dimension::Period;
}

// "equal to" is inside two longer phrases, so the longest phrase found is the line's comparison.
std::optional<Comparison> comparisonOf(std::string_view line) {
  // On two phrases of equal length the one earlier in kComparisons stays, because only a strictly
  // longer phrase replaces it.
  std::optional<Comparison> found;
  for (Comparison comparison : kComparisons) {
    const std::string_view phrase = comparisonPhrase(comparison);
    if (line.find(phrase) != std::string_view::npos &&
        (!found || phrase.size() > comparisonPhrase(*found).size()))
      found = comparison;
  }
  return found;
}

// From the first double quote to the character before the closing ")".
std::string comparedToOf(std::string_view line) {
  // The result keeps the opening quote and stops before the last ")", e.g. `(x "A")` gives `"A"`;
  // with no ")" after the quote it runs to the end.
  const std::size_t quote = line.find('"');
  if (quote == std::string_view::npos) return {};
  const std::size_t close = line.rfind(')');
  if (close == std::string_view::npos || close < quote) return std::string(line.substr(quote));
  return std::string(line.substr(quote, close - quote));
}

}  // namespace

std::vector<std::string> constraintLines(std::string_view storedText) {
  return linesOf(storedText);
}

std::string constraintCaption(std::string_view schoolName, ConstraintUse use) {
  return std::string(schoolName) +
         (use == ConstraintUse::Allocation ? " - Allocation Constraint" : " - Proxy Constraint");
}

// With no lines the window opens straight on panel 2 with panel 1 hidden; otherwise the first line
// is selected.
ConstraintEditor::ConstraintEditor(std::string_view storedText, int clusterSize, ConstraintWeek week)
    : week_(std::move(week)), clusterSize_(clusterSize), lines_(linesOf(storedText)) {
  if (lines_.empty()) {
    panel_ = ConstraintPanel::Build;
    conditionsVisible_ = false;
  } else {
    selected_ = 0;
  }
}

// An index out of range is ignored and the selection kept.
void ConstraintEditor::selectLine(int index) {
  if (index >= 0 && index < static_cast<int>(lines_.size())) selected_ = index;
}

// At most two conditions may be listed.
bool ConstraintEditor::canAppend() const {
  return panel_ == ConstraintPanel::Conditions && lines_.size() < 2;
}

bool ConstraintEditor::canEdit() const {
  return panel_ == ConstraintPanel::Conditions && selected_.has_value();
}

bool ConstraintEditor::canDelete() const {
  return canEdit();
}

// Appending to one line fixes the other dimension; a first line with no recognisable dimension
// compares unequal to Day, so the new one gets Day.
bool ConstraintEditor::append() {
  if (!canAppend()) return false;
  resetBuild();
  if (lines_.size() == 1) {
    dimension_ = dimensionOf(lines_.front()) == Dimension::Day ? Dimension::Period : Dimension::Day;
    dimensionFixed_ = true;
  }
  panel_ = ConstraintPanel::Build;
  return true;
}

// The build fields are prefilled from the selected line so the person edits what is stored.
bool ConstraintEditor::edit() {
  if (!canEdit()) return false;
  resetBuild();
  const int index = *selected_;
  const std::string& line = lines_[static_cast<std::size_t>(index)];
  editedLine_ = index;
  dimension_ = dimensionOf(line);
  if (lines_.size() == 2) {
    // With two conditions the edited one keeps to the dimension the other leaves free.
    if (const auto other = dimensionOf(lines_[static_cast<std::size_t>(1 - index)]))
      dimension_ = otherDimension(*other);
    dimensionFixed_ = dimension_.has_value();
  }
  comparison_ = comparisonOf(line);
  comparedTo_ = comparedToOf(line);
  panel_ = ConstraintPanel::Build;
  return true;
}

// Deleting the first of two moves the second up, and its "and where " prefix is cut so it reads as
// a first condition.
bool ConstraintEditor::remove() {
  if (!canDelete()) return false;
  if (lines_.size() == 1) {
    lines_.clear();
  } else if (*selected_ == 0) {
    lines_.erase(lines_.begin());
    std::string& remaining = lines_.front();
    if (remaining.starts_with(kAndWherePrefix)) remaining.erase(0, kAndWherePrefix.size());
  } else {
    lines_.pop_back();
  }
  // Selection falls back to the first remaining line, or none.
  selected_ = lines_.empty() ? std::nullopt : std::optional<int>(0);
  return true;
}

// With no lines the no-constraint text is derived; two lines are joined by one space. On a
// derivation error the editor stays open and the outcome untouched.
Status ConstraintEditor::accept() {
  std::string text(kNoConstraintText);
  if (!lines_.empty()) {
    text = lines_.front();
    if (lines_.size() > 1) text += ' ' + lines_[1];
  }
  auto values = deriveConstraint(text, week_, clusterSize_);
  if (!values) return Error{values.error()};
  outcome_ = std::move(*values);
  closed_ = true;
  return Status::success();
}

void ConstraintEditor::cancel() {
  closed_ = true;
  outcome_.reset();
}

std::vector<std::string_view> ConstraintEditor::dimensionChoices() {
  std::vector<std::string_view> words;
  for (Dimension dimension : kDimensions) words.push_back(dimensionWord(dimension));
  return words;
}

std::vector<std::string_view> ConstraintEditor::comparisonChoices() {
  std::vector<std::string_view> phrases;
  for (Comparison comparison : kComparisons) phrases.push_back(comparisonPhrase(comparison));
  return phrases;
}

bool ConstraintEditor::buildsSecondCondition() const {
  return panel_ != ConstraintPanel::Conditions && targetLine() == 1;
}

void ConstraintEditor::chooseDimension(Dimension dimension) {
  if (panel_ == ConstraintPanel::Build && !dimensionFixed_) dimension_ = dimension;
}

void ConstraintEditor::chooseComparison(Comparison comparison) {
  if (panel_ == ConstraintPanel::Build) comparison_ = comparison;
}

// The chooser is given the current compared-to text along with the dimension, comparison and week.
Status ConstraintEditor::openValueChooser() {
  if (panel_ != ConstraintPanel::Build) return Error{std::string(kPanelNotOpen)};
  if (!dimension_) return Error{std::string(kNoDimensionChosen)};
  if (!comparison_) return Error{std::string(kNoComparisonChosen)};
  chooser_.emplace(*dimension_, *comparison_, week_, comparedTo_);
  panel_ = ConstraintPanel::Value;
  return Status::success();
}

// The value text is parsed and checked against the week before any line changes, so a refusal
// leaves the list as it was.
Status ConstraintEditor::acceptCondition() {
  if (panel_ != ConstraintPanel::Build) return Error{std::string(kPanelNotOpen)};
  if (!dimension_ || !comparison_) return Error{std::string(kConditionInvalid)};
  auto items = parseValue(*dimension_, *comparison_, comparedTo_);
  if (!items) return Error{items.error()};
  const Condition condition{*dimension_, *comparison_, std::move(*items)};
  if (Status inWeek = checkCondition(condition, week_); !inWeek) return inWeek;

  const int target = targetLine();
  std::string line = target == 1 ? secondConditionText(condition) : conditionText(condition);
  // When appending, targetLine equals the list size, so push_back lands on the target index.
  if (editedLine_)
    lines_[static_cast<std::size_t>(target)] = std::move(line);
  else
    lines_.push_back(std::move(line));
  selected_ = target;
  resetBuild();
  // This is where panel 1 becomes visible for good.
  showConditions();
  return Status::success();
}

void ConstraintEditor::cancelCondition() {
  if (panel_ != ConstraintPanel::Build) return;
  resetBuild();
  showConditions();
}

Status ConstraintEditor::closeFromBuild() {
  if (Status accepted = acceptCondition(); !accepted) return accepted;
  return accept();
}

// A refusal from the chooser leaves panel 3 open with its state.
Status ConstraintEditor::acceptValue() {
  if (!chooser_) return Error{std::string(kPanelNotOpen)};
  auto value = chooser_->accept();
  if (!value) return Error{value.error()};
  comparedTo_ = std::move(*value);
  chooser_.reset();
  panel_ = ConstraintPanel::Build;
  return Status::success();
}

void ConstraintEditor::cancelValue() {
  if (!chooser_) return;
  chooser_.reset();
  panel_ = ConstraintPanel::Build;
}

Status ConstraintEditor::closeFromValue() {
  if (Status value = acceptValue(); !value) return value;
  if (Status condition = acceptCondition(); !condition) return condition;
  if (conditionsVisible_) return accept();
  return Status::success();
}

// Also drops any open chooser.
void ConstraintEditor::resetBuild() {
  editedLine_.reset();
  dimension_.reset();
  dimensionFixed_ = false;
  comparison_.reset();
  comparedTo_.clear();
  chooser_.reset();
}

void ConstraintEditor::showConditions() {
  panel_ = ConstraintPanel::Conditions;
  conditionsVisible_ = true;
}

// Appending targets the next free index: 0 on an empty list, 1 after one line.
int ConstraintEditor::targetLine() const {
  return editedLine_.value_or(static_cast<int>(lines_.size()));
}

}  // namespace tavrel::setup
