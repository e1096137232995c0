/*
 * Creates, renames, annotates and deletes the institution's subjects. Each public change runs in a
 * Transaction that is committed only after every step succeeds, and is then followed by a session
 * flush. New codes come from nextItemCode over the institution's ISUBJECT, which appendSubject
 * then advances. A school's notes on a subject live on its TSctl link row, which is made on
 * demand. Deletion scans every school for indents before removing anything.
 */
#include "core/setup/subjects.h"

#include "core/setup/items.h"
#include "core/setup/notes.h"
#include "core/setup/schools.h"
#include "core/store/item_cascade.h"
#include "core/util/text.h"

namespace tavrel::setup {

using namespace store;

namespace {

constexpr int kNameWidth = 25;

// Looks up by the primary key with the name cut to kNameWidth, so two names that agree in their
// first 25 characters count as the same name.
std::optional<TSubj> subjectNamed(Store& store, const std::string& name) {
  return store.table<TSubj>().find(TSubj::primary, {text::cutToWidth(name, kNameWidth)});
}

}  // namespace

int appendSubject(Store& store, const std::string& name) {
  TInst inst = store.institution();
  TSubj subject;
  subject.SUBNAME = name;
  // The code is computed before the insert, and ISUBJECT is saved only after it.
  subject.SUBCODE = nextItemCode(inst.ISUBJECT);
  store.table<TSubj>().insert(subject);
  inst.ISUBJECT = subject.SUBCODE;
  store.saveInstitution(inst);
  return subject.SUBCODE;
}

std::string defaultSubjectName(Store& store, bool unique) {
  // With nextItemCode giving 12, the name is SUBJECT12, then SUBJECT12+ and SUBJECT12++ for as
  // long as each one is taken.
  std::string name = "SUBJECT" + std::to_string(nextItemCode(store.institution().ISUBJECT));
  while (unique && subjectNamed(store, name)) name += "+";
  return name;
}

TSctl ensureSubjectLink(Store& store, int school, int subject) {
  auto& links = store.table<TSctl>();
  // An existing link is returned as it is, and its counters and notes are kept.
  if (auto link = links.find(TSctl::primary, {school, subject})) return *link;
  TSctl link;
  link.SCTSCHOOL = school;
  link.SCTCODE = subject;
  links.insert(link);
  return link;
}

std::string subjectNotes(Store& store, int school, int subject) {
  auto link = store.table<TSctl>().find(TSctl::primary, {school, subject});
  return link ? link->SCTNOTES : std::string();
}

Status saveSubjectNotes(Store& store, int school, int subject, const std::string& notes) {
  if (auto refusal = notesRefusal(notes)) return Error{*refusal};
  TSctl link = ensureSubjectLink(store, school, subject);
  // Unchanged notes cause no write; a link just made by ensureSubjectLink is written only when the
  // notes differ from its stored value.
  if (link.SCTNOTES == notes) return {};
  link.SCTNOTES = notes;
  store.table<TSctl>().update(link);
  return {};
}

std::optional<int> createSubject(Session& session, const std::string& name, const std::string& notes) {
  Store& store = session.store();
  const std::string upper = upperCase(name);
  if (upper.empty()) {
    session.prompter().error("Empty Subject name. Restoring old one.");
    return std::nullopt;
  }
  if (subjectNamed(store, upper)) {
    session.prompter().error("Duplicate Subject name.");
    return std::nullopt;
  }
  // The limit is checked before anything is written, so a refusal leaves the store untouched.
  if (store.table<TSubj>().count(TSubj::primary) >= kMostSubjects) {
    session.prompter().info("Upper limit of 999 subjects exceeded.Cancelling new creation.");
    return std::nullopt;
  }
  if (notesRefused(session.prompter(), notes)) return std::nullopt;
  Transaction tx(store);
  int code = appendSubject(store, upper);
  // Notes are saved only when a school is current (a nonzero code); a refused save returns before
  // tx.commit().
  if (session.schoolCode() != 0 && !saveSubjectNotes(store, session.schoolCode(), code, notes)) return std::nullopt;
  tx.commit();
  session.flush(kFlushSubjects);
  return code;
}

std::optional<int> createSubjectFromSchoolView(Session& session) {
  Store& store = session.store();
  if (store.table<TSubj>().count(TSubj::primary) >= kMostSubjects) {
    session.prompter().error("Upper limit of 999 subjects exceeded.Cannot accept this new subject.");
    return std::nullopt;
  }
  Transaction tx(store);
  int code = appendSubject(store, defaultSubjectName(store, true));
  ensureSubjectLink(store, session.schoolCode(), code);
  tx.commit();
  session.flush(kFlushSubjects);
  return code;
}

bool editSubject(Session& session, int subject, const std::string& name, const std::string& notes) {
  Store& store = session.store();
  auto current = store.table<TSubj>().find(TSubj::SUBJCODE, {subject});
  if (!current) return false;
  const std::string upper = upperCase(name);
  if (upper.empty()) {
    session.prompter().error("Empty Subject name. Restoring old one.");
    return false;
  }
  if (notesRefused(session.prompter(), notes)) return false;
  Transaction tx(store);
  // The cut form is compared so that keeping the same name does not report the subject as a
  // duplicate of itself.
  if (text::cutToWidth(upper, kNameWidth) != current->SUBNAME) {
    if (subjectNamed(store, upper)) {
      session.prompter().error("Duplicate Subject name.");
      return false;
    }
    current->SUBNAME = upper;
    store.table<TSubj>().update(*current);
  }
  if (!saveSubjectNotes(store, session.schoolCode(), subject, notes)) return false;
  tx.commit();
  session.flush(kFlushSubjects);
  return true;
}

bool deleteSubject(Session& session, int subject, int subjectOfCurrentIndent) {
  Store& store = session.store();
  Prompter& prompter = session.prompter();
  // The subject of the open indent is refused before any school is scanned.
  if (subject == subjectOfCurrentIndent) {
    prompter.error("Cannot delete. Subject used in current indent.");
    return false;
  }
  auto& indents = store.table<TAlloc>();
  for (const TSchl& school : store.table<TSchl>().range(TSchl::SCLCODE)) {
    auto link = store.table<TSctl>().find(TSctl::primary, {school.SCHOOLCODE, subject});
    // Any indent names the subject, a passive one just as well: deleting the subject under it
    // would leave an indent of a subject that no longer exists.
    bool indented = (link && link->SCTREQLEC > 0) ||
                    indents.count(TAlloc::ALLOSUBJ, {school.SCHOOLCODE, "Y", subject}) > 0 ||
                    indents.count(TAlloc::ALLOSUBJ, {school.SCHOOLCODE, "N", subject}) > 0;
    if (indented) {
      prompter.error("Cannot delete. Subject indented in " + school.SNAME);
      return false;
    }
  }
  Transaction tx(store);
  // ItmDel runs with the view kind set to 'S', and the caller's kind is restored right after.
  const char view = session.viewKind;
  session.viewKind = 'S';
  ItmDel(session, ReleaseMode::Delete, subject);
  session.viewKind = view;
  // Removes the subject's links in every school through the SUBSCHOOL index, before the subject
  // row itself.
  store.table<TSctl>().removeRange(TSctl::SUBSCHOOL, {subject});
  if (auto row = store.table<TSubj>().find(TSubj::SUBJCODE, {subject})) store.table<TSubj>().remove(*row);
  tx.commit();
  session.flush(kFlushSubjects);
  session.flush(kFlushSchoolSubjects);
  return true;
}

}  // namespace tavrel::setup
