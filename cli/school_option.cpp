/*
 * Finds a school by its name, trying it first as typed and then upper-cased, and makes it the
 * session's current school. selectSchoolToChange adds a check for a stopped allocation run through
 * rsumechk before a changing command may go on.
 */
#include "cli/school_option.h"

#include "core/util/unicode_text.h"

namespace tavrel::cli {

std::optional<store::TSchl> schoolNamed(store::Store& store, const std::string& name) {
  auto& schools = store.table<store::TSchl>();
  auto school = schools.find(store::TSchl::primary, {name});
  // "north" finds a school stored as "NORTH". A name stored in mixed case is found only when typed
  // exactly.
  if (!school) school = schools.find(store::TSchl::primary, {text::upperCase(name)});
  return school;
}

// shownValue limits the printed name to 50.
std::string typedName(const std::string& name) { return text::shownValue(name, 50); }

Result<std::string> selectSchool(shell::Application& application, const std::string& name) {
  auto school = schoolNamed(application.store(), name);
  // A school that exists but that setSchool refuses gets the same "no school" message.
  if (!school || !application.session().setSchool(school->SCHOOLCODE)) {
    return Error{"There is no school named " + typedName(name) + "."};
  }
  return school->SNAME;
}

Result<std::string> selectSchoolToChange(shell::Application& application, const std::string& name) {
  auto school = selectSchool(application, name);
  if (!school) return school;
  store::Session& session = application.session();
  // The code is read before rsumechk so that the same school can be made current again afterwards.
  const int code = session.schoolCode();
  if (application.rsumechk()) {
    return Error{*school + " has a stopped allocation run; nothing else was done. Resume it with: tavrel-cli "
                           "allocate --school \"" + *school + "\" --resume"};
  }
  // A declined resume makes the first school current again, as the main window shows it.
  session.setSchool(code);
  return school;
}

}  // namespace tavrel::cli
