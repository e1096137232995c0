/*
 * Reads and writes the allocation switches. The four placement limits and IASAVE live in the
 * institution record, and the cluster permission lives only in the session. Each write to the
 * record happens only on a change, in its own transaction, followed by a flush.
 */
#include "core/engine/allocation_options.h"

namespace tavrel::engine {

using namespace store;

AllocationOptions allocationOptions(Session& session) {
  const TInst institution = session.store().institution();
  return AllocationOptions{.subjectPerDay = institution.ISUL_CLASS,
                           .resourcePerClassDay = institution.ITUL_CLASS,
                           .resourcePerDay = institution.ITUL_DAY,
                           .continuity = institution.ITSQUL,
                           .clusterPermission = session.ClusterPermission};
}

void saveAllocationOptions(Session& session, const AllocationOptions& options) {
  // The session's cluster permission is set before the comparison. It is therefore kept even when
  // the four limits are unchanged and the function returns early.
  session.ClusterPermission = options.clusterPermission;
  Store& store = session.store();
  TInst institution = store.institution();
  if (institution.ISUL_CLASS == options.subjectPerDay &&
      institution.ITUL_CLASS == options.resourcePerClassDay &&
      institution.ITUL_DAY == options.resourcePerDay && institution.ITSQUL == options.continuity) {
    // With all four limits unchanged there is no transaction and no flush.
    return;
  }
  institution.ISUL_CLASS = options.subjectPerDay;
  institution.ITUL_CLASS = options.resourcePerClassDay;
  institution.ITUL_DAY = options.resourcePerDay;
  institution.ITSQUL = options.continuity;
  Transaction tx(store);
  store.saveInstitution(institution);
  tx.commit();
  session.flush(kFlushInstitution);
}

bool autoQuickSave(Session& session) {
  return session.store().institution().IASAVE;
}

void saveAutoQuickSave(Session& session, bool on) {
  Store& store = session.store();
  TInst institution = store.institution();
  // An unchanged switch writes nothing and does not flush.
  if (institution.IASAVE == on) return;
  institution.IASAVE = on;
  Transaction tx(store);
  store.saveInstitution(institution);
  tx.commit();
  session.flush(kFlushInstitution);
}

}  // namespace tavrel::engine
