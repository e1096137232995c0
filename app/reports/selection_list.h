// "Select" (`TF6`): the general list picker. It offers the school's classes, resources or
// subjects, the allocation categories, the schools, or any list a window hands it, either for a
// single choice (a list) or for tagging (a check list with "Select All"); for classes, resources
// and subjects a filter panel narrows the list by the counters of each item, as the list reports
// do. "&Back" leaves without a choice, or, captioned "&Last Work", goes back to the indent the
// indent window last had selected; "O&k" (captioned "&Preview" when it starts a report) confirms.
//
//   SelectionList::Options options;
//   options.mode = SelectionList::Mode::Tagging;
//   options.kind = SelectionList::Kind::Resource;
//   options.filters = true;
//   SelectionList select(session, options, this);
//   if (select.exec() == QDialog::Accepted) use(select.chosenCodes());
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/reports/last_work.h"
#include "core/store/session.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tavrel::app {

class SelectionList : public QDialog {
  Q_OBJECT
 public:
  enum class Mode { Single, Tagging };
  enum class Kind { School, Class, Resource, Subject, Category, Given };
  // How the window closed besides QDialog::Accepted ("O&k") and QDialog::Rejected ("&Cancel").
  enum Outcome { Back = 2, LastWorkFound = 3 };

  struct Item {
    int code;
    QString name;
  };

  struct Options {
    Mode mode = Mode::Single;
    Kind kind = Kind::Class;
    bool filters = false;      // the filter panel (classes, resources and subjects only)
    store::ListChoice choice;  // the filter the panel opens with
    bool back = false;         // offer "&Back"
    bool lastWork = false;     // "&Back" captioned "&Last Work" (picking the viewed item)
    bool preview = false;      // "O&k" captioned "&Preview"
    std::vector<int> chosen;   // selected (single) or ticked (tagging) on opening
    QString label;             // the label above the list; by default "Class :" and its kin
  };

  // The items of `options.kind` read from the session's current school (categories in the order
  // of the category list, numbered from 1).
  SelectionList(store::Session& session, Options options, QWidget* parent = nullptr);
  // The items given, in their order; no filter panel and no "&Last Work".
  SelectionList(std::vector<Item> items, Options options, QWidget* parent = nullptr);
  ~SelectionList() override;

  // The chosen codes: the ticked ones in list order, or the selected one.
  std::vector<int> chosenCodes() const;
  std::vector<std::string> chosenNames() const;
  int chosen() const;  // the first chosen code; 0 when nothing is chosen
  store::ListChoice listChoice() const;
  // The indent "&Last Work" found (the window then closed with `LastWorkFound`).
  std::optional<reports::LastWork> lastWork() const { return lastWork_; }

  // "O&k" runs this instead of closing the window: a report previews its items and the person
  // may go on choosing.
  void setConfirmHandler(std::function<void()> confirm) { confirm_ = std::move(confirm); }

  // The controls, as tests and the windows that embed the picker reach them.
  QListWidget* list() const { return list_; }
  QCheckBox* selectAllBox() const { return selectAll_; }
  QGroupBox* filterPanel() const { return filterPanel_; }
  QPushButton* backButton() const { return back_; }
  QPushButton* okButton() const { return ok_; }

  void setFilter(store::StatusChoice status, store::BasisChoice basis);
  void tagAll(bool tagged);

 private:
  void build();
  void buildFilterPanel();
  std::vector<Item> readItems() const;
  void fill(const std::vector<Item>& items, const std::vector<int>& chosen);
  void refill();
  void syncSelectAll();
  void enableBasis();
  void confirm();
  void goBack();
  bool tagging() const { return options_.mode == Mode::Tagging; }
  char view() const;

  store::Session* session_ = nullptr;
  Options options_;
  std::vector<Item> given_;
  std::optional<reports::LastWork> lastWork_;
  std::function<void()> confirm_;

  QLabel* label_ = nullptr;
  QListWidget* list_ = nullptr;
  QCheckBox* selectAll_ = nullptr;
  QGroupBox* filterPanel_ = nullptr;
  QButtonGroup* statuses_ = nullptr;
  QButtonGroup* bases_ = nullptr;
  QGroupBox* basisPanel_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool filling_ = false;
};

}  // namespace tavrel::app
