#include "cli/school_option.h"

namespace tavrel::cli {

Result<std::string> selectSchool(shell::Application& application, const std::string& name) {
  auto school = application.store().table<store::TSchl>().find(store::TSchl::primary, {name});
  if (!school || !application.session().setSchool(school->SCHOOLCODE)) {
    return Error{"There is no school named " + name + "."};
  }
  return school->SNAME;
}

Result<std::string> selectSchoolToChange(shell::Application& application, const std::string& name) {
  auto school = selectSchool(application, name);
  if (!school) return school;
  store::Session& session = application.session();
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
