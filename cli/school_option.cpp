#include "cli/school_option.h"

#include "core/util/unicode_text.h"

namespace tavrel::cli {

std::optional<store::TSchl> schoolNamed(store::Store& store, const std::string& name) {
  auto& schools = store.table<store::TSchl>();
  auto school = schools.find(store::TSchl::primary, {name});
  if (!school) school = schools.find(store::TSchl::primary, {text::upperCase(name)});
  return school;
}

std::string typedName(const std::string& name) { return text::shownValue(name, 50); }

Result<std::string> selectSchool(shell::Application& application, const std::string& name) {
  auto school = schoolNamed(application.store(), name);
  if (!school || !application.session().setSchool(school->SCHOOLCODE)) {
    return Error{"There is no school named " + typedName(name) + "."};
  }
  return school->SNAME;
}

}  // namespace tavrel::cli
