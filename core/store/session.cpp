/*
 * Keeps one school as current and five cursors over schools, classes, resources, subjects and
 * indents, which rescope keys to that school's code. Per-list status and basis choices and two
 * on/off flags drive the row filters the constructor installs, so changing a choice or flag only
 * takes effect once the affected list is refreshed. Bookmarks saved per list let a view leave a
 * record and come back to it: GetDM/AlignDM, ChngPIndx/SetPIndx, and set_pindx, which narrows the
 * indents to the selected records until set_aindx widens them again. flush checkpoints the store
 * and reloads the list a code names, deferring the reload while a ListHold holds the session.
 */
#include "core/store/session.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "core/store/list_hold.h"

namespace tavrel::store {

// Caption for each status; a value outside the enumerators gets an empty caption.
std::string statusCaption(StatusChoice choice) {
  switch (choice) {
    case StatusChoice::All:
      return "All";
    case StatusChoice::Allocated:
      return "Allocated";
    case StatusChoice::Incomplete:
      return "Incomplete";
    case StatusChoice::NoActiveIndent:
      return "No Active Indent";
    case StatusChoice::PassivePresent:
      return "Passive Present";
  }
  return {};
}

// The leading space lets the caller append this straight after the status caption, e.g. "Allocated
// w.r.t. Indented".
std::string basisCaption(BasisChoice choice) {
  return choice == BasisChoice::Indented ? " w.r.t. Indented" : " w.r.t. Available";
}

namespace {

// The status test shared by class and resource lists, given the fields that play each role.
bool statusPasses(const ListChoice& choice, bool isGroup, int required, int allocated,
                  int allocatedThroughGroups, int available) {
  // All and NoActiveIndent are judged the same on either basis; only the other statuses depend on
  // the basis.
  switch (choice.status) {
    case StatusChoice::All:
      return true;
    case StatusChoice::NoActiveIndent:
      return required == 0;
    default:
      break;
  }
  // Indented basis: allocations are measured against the required count, and a record requiring
  // nothing is neither Allocated nor Incomplete; any other status, PassivePresent included,
  // passes.
  if (choice.basis == BasisChoice::Indented) {
    switch (choice.status) {
      case StatusChoice::Allocated:
        return allocated >= required && required >= 1;
      case StatusChoice::Incomplete:
        return allocated < required && required >= 1;
      default:
        return true;
    }
  }
  // Available basis: a row whose option flag is "Y" fails every status left at this point,
  // PassivePresent included.
  if (isGroup) return false;
  // Allocations made through groups count here. For example, allocated 4, through groups 2 and
  // available 6 give total 6, so the row is Allocated (when it requires at least one) and not
  // Incomplete.
  int total = allocated + allocatedThroughGroups;
  switch (choice.status) {
    case StatusChoice::Allocated:
      return total >= available && required >= 1;
    case StatusChoice::Incomplete:
      return total < available && required >= 1;
    default:
      return true;
  }
}

// Table codes as GetBM, GotoBM and Tblop use them; an unknown code gives an empty name, so the
// message ends in "error: ".
const char* tableKind(int table) {
  switch (table) {
    case 1:
      return "Class";
    case 2:
      return "Resource";
    case 3:
      return "Subject";
    case 4:
      return "Alloc";
    case 9:
      return "School";
    default:
      return "";
  }
}

// Prior and Last walk backwards, so stepWithSkip stops at the start of the list for them and at
// the end for First and Next.
bool forward(Step step) {
  return step == Step::First || step == Step::Next;
}

}  // namespace

Session::Session(Store& store, Prompter& prompter)
    : store_(store),
      prompter_(prompter),
      schools_(store.table<TSchl>(), TSchl::primary),
      classes_(store.table<TClas>(), TClas::primary),
      resources_(store.table<TTeac>(), TTeac::primary),
      subjects_(store.table<TSubj>(), TSubj::primary),
      indents_(store.table<TAlloc>(), TAlloc::primary) {
  // Each filter reads its flag at every evaluation, so FilterDM and FilterAlloc only switch the
  // flag and refresh; the subject list has no filter installed.
  classes_.setFilter([this](const TClas& row) { return !listFilter_ || classPasses(row); });
  resources_.setFilter([this](const TTeac& row) { return !listFilter_ || resourcePasses(row); });
  indents_.setFilter([this](const TAlloc& row) { return !indentFilter_ || indentPasses(row); });
  // The school list is refreshed before rescope keys the other lists to schoolCode_.
  schools_.refresh();
  rescope();
}

// ---- Current school ------------------------------------------------------------------------

std::optional<TSchl> Session::school() const {
  // Code 0 stands for no current school, as selectFirstSchool sets it when the school list is
  // empty.
  if (schoolCode_ == 0) return std::nullopt;
  return store_.table<TSchl>().find(TSchl::SCLCODE, {schoolCode_});
}

// An unknown code returns false and changes nothing. Saved positions are cleared only when the
// school really changes and no school flush is running, so that a flush of the school list keeps
// them.
bool Session::setSchool(int code) {
  auto record = store_.table<TSchl>().find(TSchl::SCLCODE, {code});
  if (!record) return false;
  bool moved = code != schoolCode_;
  schoolCode_ = code;
  schools_.refresh();
  schools_.gotoBookmark(record->rowid);
  if (moved && !flushingSchools_) FreeDM();
  rescope();
  return true;
}

// With no schools the session is left with code 0, no saved positions and lists keyed to 0.
bool Session::selectFirstSchool() {
  schools_.refresh();
  schools_.first();
  auto first = schools_.current();
  if (!first) {
    schoolCode_ = 0;
    FreeDM();
    rescope();
    return false;
  }
  return setSchool(first->SCHOOLCODE);
}

// Classes and resources keep whatever index they use but are limited to the school; indents go
// back to the primary index. Clearing both flags cancels any narrowing that set_pindx made.
void Session::rescope() {
  classes_.setRange(classes_.index(), {schoolCode_});
  resources_.setRange(resources_.index(), {schoolCode_});
  subjects_.setRange(subjects_.index(), {});
  indents_.setRange(TAlloc::primary, {schoolCode_});
  restrictedWalk_ = false;
  leftSchoolLevel_ = false;
}

// ---- Choices and filters -------------------------------------------------------------------

ListChoice& Session::choice(char list) {
  // Any letter other than 'T' or 'S' selects the class choice.
  if (list == 'T') return resourceChoice_;
  if (list == 'S') return subjectChoice_;
  return classChoice_;
}

// kind 1 sets the status (value 1 to 5) and kind 2 the basis (1 or 2); the value is cast straight
// to the enum. Any other kind or an out-of-range value changes nothing and refreshes nothing.
void Session::set_gb_f(int kind, char list, int value) {
  ListChoice& target = choice(list);
  if (kind == 1 && value >= 1 && value <= 5) {
    target.status = static_cast<StatusChoice>(value);
    target.statusCaption = statusCaption(target.status);
  } else if (kind == 2 && value >= 1 && value <= 2) {
    target.basis = static_cast<BasisChoice>(value);
    target.basisCaption = basisCaption(target.basis);
  } else {
    return;
  }
  // The subject list is never filtered, so its choice needs no refresh. Both filtered lists are
  // refreshed, even though only one choice changed.
  if (listFilter_ && list != 'S') {
    classes_.refresh();
    resources_.refresh();
  }
}

// Only 1 turns filtering on; any other value turns it off.
void Session::FilterDM(int on) {
  listFilter_ = on == 1;
  classes_.refresh();
  resources_.refresh();
}

void Session::FilterAlloc(int on) {
  indentFilter_ = on == 1;
  indents_.refresh();
}

bool Session::classPasses(const TClas& row) const {
  return statusPasses(classChoice_, row.CLSOPTION == "Y", row.CLSREQLEC, row.CLSTOTALL, row.CLSMLTALL,
                      row.CLSTOTLEC);
}

bool Session::resourcePasses(const TTeac& row) const {
  return statusPasses(resourceChoice_, row.TCHOPTION == "Y", row.TCHREQLEC, row.TALLOCLEC, row.TCHMLTALL,
                      row.TMAXLECWK);
}

bool Session::subjectPasses(const TSubj& row) const {
  const StatusChoice status = subjectChoice_.status;
  if (status == StatusChoice::All) return true;
  // The subject is linked to the school by its TSctl row; without one it can only pass
  // NoActiveIndent.
  auto link = store_.table<TSctl>().find(TSctl::primary, {schoolCode_, row.SUBCODE});
  switch (status) {
    case StatusChoice::NoActiveIndent:
      return !link || link->SCTREQLEC < 1;
    case StatusChoice::PassivePresent:
      // Counts this school's indents with flag "N" that name the subject.
      return link && store_.table<TAlloc>().count(TAlloc::ALLOSUBJ, {schoolCode_, "N", row.SUBCODE}) > 0;
    case StatusChoice::Allocated:
      return link && link->SCTTOTALL >= link->SCTREQLEC && link->SCTREQLEC > 0;
    case StatusChoice::Incomplete:
      return link && link->SCTTOTALL < link->SCTREQLEC && link->SCTREQLEC > 0;
    default:
      return true;
  }
}

bool Session::indentPasses(const TAlloc& row) const {
  if (row.ASCHOOL != schoolCode_) return false;
  // An indent is complete when ANOLECALL equals ANOOFLEC.
  const bool complete = row.ANOLECALL == row.ANOOFLEC;
  const bool resource = row.ATEACHER == selectedResource;
  const bool cls = row.ACLASS == selectedClass;
  const bool subject = row.ASUBJECT == selectedSubject;
  switch (indentFilterCode) {
    case 'A':
      return true;
    case 'B':
      return resource;
    case 'C':
      return cls;
    case 'D':
      return subject;
    case 'E':
      return resource && subject;
    case 'F':
      return cls && subject;
    case 'G':
      return resource && cls;
    case 'I':
      return !complete;
    case 'J':
      return !complete && resource;
    case 'K':
      return !complete && cls;
    case 'L':
      return !complete && subject;
    case 'M':
      return !complete && resource && subject;
    case 'N':
      return !complete && cls && subject;
    case 'O':
      return !complete && resource && cls;
    case 'Q':
      return complete;
    case 'R':
      return complete && resource;
    case 'S':
      return complete && cls;
    case 'T':
      return complete && subject;
    case 'U':
      return complete && resource && subject;
    case 'V':
      return complete && cls && subject;
    case 'W':
      return complete && resource && cls;
    default:
      return true;
  }
}

// ---- Positions -----------------------------------------------------------------------------

void Session::positionError(const char* operation, int table) {
  prompter_.error(std::string(operation) + " error: " + tableKind(table));
}

// Saves the current record of the list shown by viewKind. An empty list leaves the earlier saved
// position as it was.
void Session::GetDM() {
  switch (viewKind) {
    case 'C':
      if (!classes_.empty()) savedClass_ = classes_.bookmark();
      break;
    case 'T':
      if (!resources_.empty()) savedResource_ = resources_.bookmark();
      break;
    case 'S':
      if (!subjects_.empty()) savedSubject_ = subjects_.bookmark();
      break;
    default:
      break;
  }
}

void Session::AlignDM() {
  // A list with nothing saved is left where it is; a saved record that can no longer be found
  // reports "Align error".
  auto align = [this](auto& cursor, const std::optional<std::int64_t>& saved, int table) {
    if (saved && !cursor.gotoBookmark(*saved)) positionError("Align", table);
  };
  switch (viewKind) {
    case 'C':
      align(classes_, savedClass_, 1);
      break;
    case 'T':
      align(resources_, savedResource_, 2);
      break;
    case 'S':
      align(subjects_, savedSubject_, 3);
      break;
    default:
      break;
  }
}

void Session::FreeDM() {
  savedClass_.reset();
  savedResource_.reset();
  savedSubject_.reset();
  savedIndent_.reset();
}

std::optional<std::int64_t> Session::savedPosition(char list) const {
  switch (list) {
    case 'C':
      return savedClass_;
    case 'T':
      return savedResource_;
    case 'S':
      return savedSubject_;
    case 'A':
      return savedIndent_;
    case 'L':
      return savedSchool_;
    default:
      return std::nullopt;
  }
}

// A bookmark is empty when the table code is unknown.
Session::Bookmark Session::GetBM(int table) {
  switch (table) {
    case 1:
      return classes_.bookmark();
    case 2:
      return resources_.bookmark();
    case 3:
      return subjects_.bookmark();
    case 4:
      return indents_.bookmark();
    case 9:
      return schools_.bookmark();
    default:
      return std::nullopt;
  }
}

// An empty bookmark does nothing. For schools the bookmark is the row id, and moving goes through
// setSchool, so the other lists follow the school. An unknown table code is ignored without an
// error.
void Session::GotoBM(int table, const Bookmark& position) {
  if (!position) return;
  bool found = true;
  switch (table) {
    case 1:
      found = classes_.gotoBookmark(*position);
      break;
    case 2:
      found = resources_.gotoBookmark(*position);
      break;
    case 3:
      found = subjects_.gotoBookmark(*position);
      break;
    case 4:
      found = indents_.gotoBookmark(*position);
      break;
    case 9: {
      auto school = store_.table<TSchl>().get(*position);
      found = school && setSchool(school->SCHOOLCODE);
      break;
    }
    default:
      break;
  }
  if (!found) positionError("GotoBookMark", table);
}

// Moves the cursor with no test; stepWithSkip adds the skipping.
template <class Row>
void Session::stepCursor(Cursor<Row>& cursor, Step step) {
  switch (step) {
    case Step::First:
      cursor.first();
      break;
    case Step::Next:
      cursor.next();
      break;
    case Step::Prior:
      cursor.prior();
      break;
    case Step::Last:
      cursor.last();
      break;
  }
}

void Session::Tblop(Step step, int table) {
  switch (table) {
    case 1:
      stepCursor(classes_, step);
      break;
    case 2:
      stepCursor(resources_, step);
      break;
    case 3:
      stepCursor(subjects_, step);
      break;
    case 4:
      stepCursor(indents_, step);
      break;
    case 9:
      stepCursor(schools_, step);
      break;
    default:
      break;
  }
}

template <class Row, class Test>
void Session::stepWithSkip(Cursor<Row>& cursor, Step step, Test passes) {
  stepCursor(cursor, step);
  while (true) {
    if (cursor.empty() || (forward(step) ? cursor.eof() : cursor.bof())) return;
    auto row = cursor.current();
    if (row && passes(*row)) return;
    if (forward(step)) {
      cursor.next();
    } else {
      cursor.prior();
    }
  }
}

void Session::CNext(Step step) {
  auto& indents = store_.table<TAlloc>();
  stepWithSkip(classes_, step, [&](const TClas& row) {
    // A class passes when at least one of this school's indents with flag "N" names it; TNext does
    // the same for resources.
    return indents.count(TAlloc::ALLOCLAS, {schoolCode_, "N", row.CLSCODE}) > 0;
  });
}

void Session::TNext(Step step) {
  auto& indents = store_.table<TAlloc>();
  stepWithSkip(resources_, step, [&](const TTeac& row) {
    return indents.count(TAlloc::ALLOTEAC, {schoolCode_, "N", row.TCHCODE}) > 0;
  });
}

void Session::SNext(Step step) {
  stepWithSkip(subjects_, step, [&](const TSubj& row) { return subjectPasses(row); });
}

// kind 1 covers classes, 2 resources, 3 subjects and 4 all three. With go == 1 the cursor is first
// moved to the saved record, so the index switch happens on that record.
void Session::ChngPIndx(int kind, int go) {
  auto change = [go](auto& cursor, std::optional<std::int64_t>& saved, int codeIndex) {
    if (!saved || cursor.empty()) return;
    if (go == 1) cursor.gotoBookmark(*saved);
    cursor.setIndex(codeIndex);
    // A position names a record, not a place in an order: it survives the switch unless the
    // record has gone.
    if (!cursor.gotoBookmark(*saved)) saved.reset();
  };
  if (kind == 1 || kind == 4) change(classes_, savedClass_, TClas::CLASCODE);
  if (kind == 2 || kind == 4) change(resources_, savedResource_, TTeac::TEACCODE);
  if (kind == 3 || kind == 4) change(subjects_, savedSubject_, TSubj::SUBJCODE);
}

// The same as ChngPIndx with go == 1, but switching back to the primary index.
void Session::SetPIndx(int kind) {
  auto restore = [](auto& cursor, std::optional<std::int64_t>& saved, int nameIndex) {
    if (!saved || cursor.empty()) return;
    cursor.gotoBookmark(*saved);
    cursor.setIndex(nameIndex);
    if (!cursor.gotoBookmark(*saved)) saved.reset();
  };
  if (kind == 1 || kind == 4) restore(classes_, savedClass_, TClas::primary);
  if (kind == 2 || kind == 4) restore(resources_, savedResource_, TTeac::primary);
  if (kind == 3 || kind == 4) restore(subjects_, savedSubject_, TSubj::primary);
}

void Session::set_pindx(const std::string& flag) {
  // Coming from the school level (view 'L'), indents are narrowed by flag alone and the view
  // becomes 'C'. leftSchoolLevel_ records this so that set_aindx goes back to 'L'.
  if (viewKind == 'L') {
    indents_.setRange(TAlloc::ALLOFLAG, {schoolCode_, flag});
    viewKind = 'C';
    leftSchoolLevel_ = true;
  } else {
    // For every list with a current row, its name and code are remembered and the list returns to
    // the primary index. Only the list matching viewKind narrows the indents.
    if (auto cls = classes_.current()) {
      if (viewKind == 'C') indents_.setRange(TAlloc::ALLOCLAS, {schoolCode_, flag, cls->CLSCODE});
      rememberedClass_ = cls->CLSNAME;
      selectedClass = cls->CLSCODE;
      classes_.setIndex(TClas::primary);
    }
    if (auto subject = subjects_.current()) {
      if (viewKind == 'S') indents_.setRange(TAlloc::ALLOSUBJ, {schoolCode_, flag, subject->SUBCODE});
      rememberedSubject_ = subject->SUBNAME;
      selectedSubject = subject->SUBCODE;
      subjects_.setIndex(TSubj::primary);
    }
    if (auto resource = resources_.current()) {
      if (viewKind == 'T') indents_.setRange(TAlloc::ALLOTEAC, {schoolCode_, flag, resource->TCHCODE});
      rememberedResource_ = resource->TCHNAME;
      selectedResource = resource->TCHCODE;
      resources_.setIndex(TTeac::primary);
    }
  }
  restrictedWalk_ = true;
}

// Widens the indents to the whole school, undoing set_pindx.
void Session::set_aindx() {
  restrictedWalk_ = false;
  indents_.setRange(TAlloc::primary, {schoolCode_});
  if (leftSchoolLevel_) {
    leftSchoolLevel_ = false;
    viewKind = 'L';
    return;
  }
  // Each list switches to its code index and looks up the code selected by set_pindx. A code not
  // found (the record deleted, say) clears that list's saved position.
  auto reposition = [](auto& cursor, int codeIndex, Key key, std::optional<std::int64_t>& saved) {
    cursor.setIndex(codeIndex);
    if (!cursor.empty() && cursor.locate(key)) {
      saved = cursor.bookmark();
    } else {
      saved.reset();
    }
  };
  reposition(classes_, TClas::CLASCODE, {schoolCode_, selectedClass}, savedClass_);
  reposition(subjects_, TSubj::SUBJCODE, {selectedSubject}, savedSubject_);
  reposition(resources_, TTeac::TEACCODE, {schoolCode_, selectedResource}, savedResource_);
}

// True when the current indent no longer belongs to the remembered record: there is no indent, the
// cursor is past the end, or the record found by its remembered name (renamed or deleted) no
// longer carries the indent's code. Returns false at school level and for any other view.
bool Session::chk_rec() {
  if (leftSchoolLevel_) return false;
  auto indent = indents_.current();
  if (!indent || indents_.eof()) return true;
  switch (viewKind) {
    case 'C': {
      auto cls = store_.table<TClas>().find(TClas::primary, {schoolCode_, rememberedClass_});
      return !cls || cls->CLSCODE != indent->ACLASS;
    }
    case 'S': {
      auto subject = store_.table<TSubj>().find(TSubj::primary, {rememberedSubject_});
      return !subject || subject->SUBCODE != indent->ASUBJECT;
    }
    case 'T': {
      auto resource = store_.table<TTeac>().find(TTeac::primary, {schoolCode_, rememberedResource_});
      return !resource || resource->TCHCODE != indent->ATEACHER;
    }
    default:
      return false;
  }
}

// ---- Flushing --------------------------------------------------------------------------------

void Session::TComFill() {
  // 13 flush codes, so TCommit accepts elements 0 to 12 and ignores any larger element.
  tableNumbers = {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 16, 17, 18};
}

void Session::TCommit(std::size_t element) {
  if (element < tableNumbers.size()) flush(tableNumbers[element]);
}

namespace {

// The sessions a batch holds, with the flush codes whose lists wait to be re-read (see
// list_hold.h). Kept here rather than in the session, whose layout every part of the program sees.
std::map<const Session*, std::pair<int, std::vector<int>>>& heldSessions() {
  // Keyed by the session's address: a count of nested holds and the deferred codes, each listed
  // once.
  static std::map<const Session*, std::pair<int, std::vector<int>>> held;
  return held;
}

}  // namespace

// Holds nest: each one raises the count, and only the last to end releases the reloads.
ListHold::ListHold(Session& session) : session_(session) { ++heldSessions()[&session].first; }

ListHold::~ListHold() {
  auto it = heldSessions().find(&session_);
  // A hold that is not the last just lowers the count.
  if (it == heldSessions().end() || --it->second.first > 0) return;
  // The entry is erased before the flushes run, so that flush finds no hold and really reloads
  // instead of deferring the codes again.
  const std::vector<int> codes = std::move(it->second.second);
  heldSessions().erase(it);
  try {
    for (int code : codes) session_.flush(code);
  } catch (...) {
    // The batch failed and is being undone; the next flush re-reads the lists.
  }
}

void Session::flush(int code) {
  // Flushing makes the changes durable; the lists then show the records as they now are.
  store_.checkpoint();
  // The checkpoint always runs, even under a hold; only the reload is deferred. The school list is
  // never deferred.
  if (auto held = heldSessions().find(this); held != heldSessions().end() && code != kFlushSchools) {
    std::vector<int>& codes = held->second.second;
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    return;
  }
  auto reload = [this](auto& cursor, std::optional<std::int64_t>* saved) {
    // keepPosition refreshes in place; otherwise the cursor's own range is set again, which
    // repositions it. In both cases the saved position then follows the cursor.
    if (keepPosition) {
      cursor.refresh();
    } else {
      cursor.setRange(cursor.index(), cursor.range());
    }
    if (saved) *saved = cursor.bookmark();
  };
  switch (code) {
    case kFlushClasses:
      reload(classes_, &savedClass_);
      break;
    case kFlushResources:
      reload(resources_, &savedResource_);
      break;
    case kFlushSubjects:
      reload(subjects_, &savedSubject_);
      break;
    case kFlushIndents:
      reload(indents_, &savedIndent_);
      break;
    case kFlushSchools: {
      // The school list is always refreshed in place, and flushingSchools_ stays set during the
      // reload so setSchool keeps the saved positions. The caller's keepPosition is put back
      // afterwards.
      flushingSchools_ = true;
      bool keep = keepPosition;
      keepPosition = true;
      reload(schools_, &savedSchool_);
      keepPosition = keep;
      flushingSchools_ = false;
      break;
    }
    default:
      break;  // the other tables have no list of their own to reload
  }
}

void Session::flushList() {
  // keepPosition is set before every code and stays true when the loop ends. The two limit codes
  // are skipped.
  for (int code : tableNumbers) {
    keepPosition = true;
    if (code != kFlushResourceLimits && code != kFlushSubjectLimits) flush(code);
  }
}

// ---- Counters --------------------------------------------------------------------------------

void Session::ChkBug() {
  auto record = school();
  if (!record) return;
  TSchl schoolRow = *record;
  bool schoolChanged = false;
  store_.table<TClas>().forEach(TClas::primary, {schoolCode_}, [&](const TClas& row) {
    if (row.CLSCODE > schoolRow.STOTCLS) {
      schoolRow.STOTCLS = row.CLSCODE;
      schoolChanged = true;
    }
  });
  store_.table<TTeac>().forEach(TTeac::primary, {schoolCode_}, [&](const TTeac& row) {
    if (row.TCHCODE > schoolRow.STOTTCH) {
      schoolRow.STOTTCH = row.TCHCODE;
      schoolChanged = true;
    }
  });
  store_.table<TAlloc>().forEach(TAlloc::primary, {schoolCode_}, [&](const TAlloc& row) {
    if (row.ASERIALNO > schoolRow.SALLSERIAL) {
      schoolRow.SALLSERIAL = row.ASERIALNO;
      schoolChanged = true;
    }
  });
  if (schoolChanged) store_.table<TSchl>().update(schoolRow);

  TInst inst = store_.institution();
  // The institution's subject counter covers this school's subject links and every subject,
  // whatever its school.
  int highestSubject = inst.ISUBJECT;
  store_.table<TSctl>().forEach(TSctl::primary, {schoolCode_}, [&](const TSctl& row) {
    highestSubject = std::max(highestSubject, row.SCTCODE);
  });
  store_.table<TSubj>().forEach(
      TSubj::primary, {}, [&](const TSubj& row) { highestSubject = std::max(highestSubject, row.SUBCODE); });
  if (highestSubject != inst.ISUBJECT) {
    inst.ISUBJECT = highestSubject;
    store_.saveInstitution(inst);
  }
}

// An empty text hides the progress display; anything else shows it with the given maximum.
void SetPB(Progress& progress, const std::string& text, int maximum) {
  if (text.empty()) {
    progress.hide();
  } else {
    progress.show(text, maximum);
  }
}

}  // namespace tavrel::store
