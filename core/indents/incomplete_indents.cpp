/*
 * Collects the current school's active indents that hold fewer periods than they ask for and turns
 * them into text for the allocation window. incompleteIndents reads them, incompleteLine formats
 * one of them, and incompleteRunMessage adds up to `listed` such lines after the run's counts.
 * Nothing here fills in the reason, so every entry built by incompleteIndents leaves it empty.
 */
#include "core/indents/incomplete_indents.h"

#include "core/store/indent_description.h"
#include "core/store/priority_categories.h"

namespace tavrel::indents {

using namespace store;

std::vector<IncompleteIndent> incompleteIndents(Session& session) {
  std::vector<IncompleteIndent> result;
  const int school = session.schoolCode();
  Store& store = session.store();
  // The ALLOFLAG range, keyed by school and "Y", yields only active indents, in that index's
  // order.
  for (const TAlloc& indent : store.table<TAlloc>().range(TAlloc::ALLOFLAG, {school, "Y"})) {
    // Full indents are skipped: 4 of 4 allocated is left out, while 3 of 4 is kept with missing 1.
    if (indent.ANOLECALL >= indent.ANOOFLEC) continue;
    IncompleteIndent line;
    line.serial = indent.ASERIALNO;
    line.description = get_prd_dtls(store, school, indent.ASERIALNO);
    // An indent with no priority letter passes a space to Figure_category.
    line.category = Figure_category(indent.APRIORITY.empty() ? ' ' : indent.APRIORITY.front());
    line.missing = indent.ANOOFLEC - indent.ANOLECALL;
    line.count = indent.ANOOFLEC;
    result.push_back(std::move(line));
  }
  return result;
}

std::string incompleteLine(const IncompleteIndent& indent) {
  std::string line = indent.description;
  if (!indent.category.empty()) line += " (" + indent.category + ")";
  line += ": " + std::to_string(indent.missing) + " of " + std::to_string(indent.count) +
          " periods not allocated";
  if (!indent.reason.empty()) line += " - " + indent.reason;
  return line;
}

std::string incompleteRunMessage(int done, int total, const std::string& elapsed,
                                 const std::vector<IncompleteIndent>& indents, std::size_t listed) {
  // The product is taken in long before dividing. For example, 37 of 40 gives 3700 / 40 = 92,
  // truncated. A total of 0 gives 0 % rather than dividing by zero.
  const int percent = total > 0 ? static_cast<int>(static_cast<long>(done) * 100 / total) : 0;
  std::string text = std::to_string(done) + "/" + std::to_string(total) + " periods allocated. " +
                     std::to_string(percent) + " % complete. Time elapsed: " + elapsed + ".";
  if (indents.empty()) return text;
  text += "\n\n" + std::to_string(indents.size()) +
          (indents.size() == 1 ? " indent remains incomplete:" : " indents remain incomplete:");
  // Example: with 12 short indents and listed 10, ten lines are printed, then "and 2 more".
  for (std::size_t i = 0; i < indents.size() && i < listed; ++i) text += "\n" + incompleteLine(indents[i]);
  if (indents.size() > listed) {
    text += "\nand " + std::to_string(indents.size() - listed) + " more, listed in the window.";
  }
  return text;
}

}  // namespace tavrel::indents
