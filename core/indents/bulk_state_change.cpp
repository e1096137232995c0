/*
 * Activates or deactivates every indent of an IndentScope in one run, with a progress display.
 * When a person is the caller, the run opens with a confirming question and ends with a count.
 * Activation validates and activates each passive indent silently and counts only the ones that
 * succeed. Deactivation runs DelActvProc on each active indent. Then, in one transaction, it
 * resets the per-day subject and resource limits the scope covers. The reset comes after the
 * deactivations so that each pair's remaining need is worked out with the scope's indents already
 * handled.
 */
#include "core/indents/bulk_state_change.h"

#include <algorithm>
#include <set>

#include "core/indents/activation.h"
#include "core/indents/deactivation.h"
#include "core/indents/progress_scope.h"

namespace tavrel::indents {

using namespace store;

namespace {

// Builds progress and summary text: status(3, 10, kActivated) is "3/10 indents activated".
std::string status(int done, int of, const char* what) {
  return std::to_string(done) + "/" + std::to_string(of) + what;
}

constexpr const char* kActivated = " indents activated";

using LimitKey = std::pair<int, int>;  // class, subject (resource)

// The class/item pairs whose per-day limit of `kind` the scope's reset covers.
std::set<LimitKey> limitsOfScope(Session& session, const IndentScope& scope, LimitKind kind,
                                 const std::vector<TAlloc>& indents) {
  Store& store = session.store();
  const int school = session.schoolCode();
  std::set<LimitKey> keys;
  using Kind = IndentScope::Kind;
  const bool crossDimension = (kind == LimitKind::Subject && scope.kind == Kind::Resource) ||
                              (kind == LimitKind::Resource && scope.kind == Kind::Subject);
  if (crossDimension) {
    // Limit rows carry no dimension of the scope: only those its own indents use are its own.
    for (const TAlloc& indent : indents) {
      // These are the indents as read before deactivation, so their class and item still name the
      // pairs they used.
      keys.insert({indent.ACLASS, kind == LimitKind::Subject ? indent.ASUBJECT : indent.ATEACHER});
    }
    return keys;
  }
  if (kind == LimitKind::Subject) {
    const bool bySubject = scope.kind == Kind::Subject;
    // A school scope takes every limit row of the school. Otherwise rows are selected by the
    // school and the scope's code, through the subject index for a subject scope and the primary
    // key for other scopes.
    Key prefix = scope.kind == Kind::School ? Key{school} : Key{school, scope.code};
    store.table<TSOcc>().forEach(bySubject ? TSOcc::SOSUB : TSOcc::primary, prefix, [&](const TSOcc& row) {
      keys.insert({row.SOCLASS, row.SOSUBJECT});
    });
  } else {
    const bool byResource = scope.kind == Kind::Resource;
    Key prefix = scope.kind == Kind::School ? Key{school} : Key{school, scope.code};
    // This is the same selection over the resource limit rows, through the resource index for a
    // resource scope.
    store.table<TTOcc>().forEach(byResource ? TTOcc::TOTCH : TTOcc::primary, prefix, [&](const TTOcc& row) {
      keys.insert({row.TOCLASS, row.TOTEACHER});
    });
  }
  return keys;
}

// Back to 1, or to what active indents outside the scope still need of the class.
void resetLimits(Session& session, LimitKind kind, const std::set<LimitKey>& keys) {
  Store& store = session.store();
  const int school = session.schoolCode();
  for (const auto& [cls, item] : keys) {
    // Only pairs that already have a limit row are reset; no row is created here.
    if (!classLimit(store, school, kind, cls, item)) continue;
    // A probe with only the school, class and item set lets CheckCUL work out the pair's need
    // without a real indent.
    TAlloc probe;
    probe.ASCHOOL = school;
    probe.ACLASS = cls;
    (kind == LimitKind::Subject ? probe.ASUBJECT : probe.ATEACHER) = item;
    const int need = CheckCUL(session, kind, LimitOp::Add, probe).minimum;
    // A need of 0 still leaves the limit at 1; a need of 3 sets it to 3.
    setClassLimit(store, school, kind, cls, item, std::max(1, need));
  }
}

}  // namespace

std::string activationSummary(const BulkCount& count) {
  std::string text = status(count.done, count.of, kActivated) + ". ";
  // For 7 of 10 this gives "7/10 indents activated. 3 failed validation."
  if (count.done < count.of) text += std::to_string(count.of - count.done) + " failed validation.";
  return text;
}

std::optional<BulkCount> MakeActive1Click(Session& session, Progress& progress, const IndentScope& scope,
                                          BulkCaller caller) {
  const bool person = caller == BulkCaller::Person;
  // Only a person is asked, and a declined question returns nothing; other callers go straight on.
  if (person && !session.prompter().ask(MessageKind::Warning, kMakeActiveQuestion))
    return std::nullopt;
  // The passive indents are read once, before any are activated.
  const std::vector<TAlloc> passive = indentsInScope(session, scope, "N");
  BulkCount count{0, static_cast<int>(passive.size())};
  {
    ProgressScope shown(progress, "Making Passive Indents Active...", count.of);
    shown->text(status(0, count.of, kActivated));
    for (const TAlloc& indent : passive) {
      // Validation runs first. The progress moves only when both steps succeed, so each failed
      // indent leaves the bar one step short.
      if (Validate(session, indent.ASERIALNO, Interaction::Silent) &&
          AddActvProc(session, indent.ASERIALNO, Interaction::Silent)) {
        ++count.done;
        shown->text(status(count.done, count.of, kActivated));
        shown->step();
      }
    }
  }
  // The summary appears after the progress scope has closed.
  if (person) session.prompter().info(activationSummary(count));
  return count;
}

std::optional<BulkCount> MakePassive1Click(Session& session, Progress& progress, const IndentScope& scope,
                                           PassiveMode mode, BulkCaller caller) {
  const bool person = caller == BulkCaller::Person;
  const bool deleting = mode == PassiveMode::Delete;
  if (person && !session.prompter().ask(MessageKind::Warning, deleting ? "Deleting Active Indents. Ok? "
                                                                       : "Ok to make indents passive? ")) {
    return std::nullopt;
  }
  // The rows are read before deactivating, because limitsOfScope takes the cross-dimension pairs
  // from them afterwards.
  const std::vector<TAlloc> active = indentsInScope(session, scope, "Y");
  BulkCount count{0, static_cast<int>(active.size())};
  const char* done = deleting ? " active indents deleted" : " indents made passive";
  {
    ProgressScope shown(
        progress, deleting ? "Deleting Active Indents..." : "Making Active Indents Passive...", count.of);
    for (const TAlloc& indent : active) {
      // Every indent counts as done once DelActvProc has run on it.
      DelActvProc(session, indent.ASERIALNO,
                  deleting ? AfterDeactivation::DeleteRow : AfterDeactivation::KeepRow);
      ++count.done;
      shown->text(status(count.done, count.of, done));
      shown->step();
    }
    // Both kinds of limit are reset in one transaction, after every deactivation has run.
    Transaction tx(session.store());
    shown->text("Initialising Subject Occurence...");
    resetLimits(session, LimitKind::Subject, limitsOfScope(session, scope, LimitKind::Subject, active));
    shown->text("Initialising Resource Occurence...");
    resetLimits(session, LimitKind::Resource, limitsOfScope(session, scope, LimitKind::Resource, active));
    tx.commit();
    // The limits are flushed after the commit, so that they are reread as committed.
    session.flush(kFlushSubjectLimits);
    session.flush(kFlushResourceLimits);
  }
  if (person) session.prompter().info(status(count.done, count.of, done) + ". ");
  return count;
}

}  // namespace tavrel::indents
