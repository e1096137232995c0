// Data for the allocation windows' tests: a program folder that outlives the program, so that a
// test can close the program and start it again over the same data, and the schools the runs
// work on (the generated school of 1,600 periods, the sample's senior school, and a school too
// small for its one indent).
#pragma once

#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/engine/engine_core.h"
#include "core/exchange/import_school.h"
#include "core/ports/clock.h"
#include "core/ports/progress.h"
#include "core/shell/application.h"
#include "core/store/default_constraint.h"
#include "tests/app/support/answering_prompter.h"
#include "tests/support/generated_school.h"
#include "tests/support/school_fixture.h"

namespace tavrel::testing {

// The data side of one start of the program, as the main window starts and activates it.
class ProgramStart {
 public:
  explicit ProgramStart(const std::string& folder)
      : application_(store::ProgramFolders{folder}, shell::Ports{prompter, progress_, clock_}) {
    ready_ = application_.start().ok() && application_.activate().ok();
  }

  bool ready() const { return ready_; }
  shell::Application& application() { return application_; }
  store::Store& store() { return application_.store(); }
  store::Session& session() { return application_.session(); }
  store::TSchl school() { return *application_.session().school(); }

  AnsweringPrompter prompter;

 private:
  SilentProgress progress_;
  SystemClock clock_;
  shell::Application application_;
  bool ready_ = false;
};

// A program folder; `start()` starts the program over it (again).
class ProgramFolder {
 public:
  ProgramStart& start() {
    program_.reset();
    program_ = std::make_unique<ProgramStart>(folder_.path().toStdString());
    return *program_;
  }
  void stop() { program_.reset(); }
  ProgramStart& program() { return *program_; }
  // Makes this folder a copy of `prepared`'s, whose program is stopped: a data set made once that
  // several tests start from.
  void copyFrom(const ProgramFolder& prepared) {
    using std::filesystem::copy_options;
    std::filesystem::copy(prepared.folder_.path().toStdString(), folder_.path().toStdString(),
                          copy_options::recursive | copy_options::overwrite_existing);
  }

 private:
  QTemporaryDir folder_;
  std::unique_ptr<ProgramStart> program_;
};

// The generated school, current.
inline GeneratedSchool addGeneratedSchool(ProgramStart& program) {
  GeneratedSchool generated = writeGeneratedSchool(program.store(), {.seed = 1});
  program.session().setSchool(generated.school);
  return generated;
}

// A school of the sample, imported as the program imports it and current; 0 when it failed.
inline int addSampleSchool(ProgramStart& program, const char* file) {
  auto document = exchange::readDocumentFile(std::filesystem::path(TAVREL_SAMPLES_DIR) / file);
  if (!document.ok()) return 0;
  SilentProgress progress;
  auto imported = exchange::importSchool(program.store(), progress, *document);
  if (!imported.ok()) return 0;
  program.session().setSchool(imported->schoolCode);
  return imported->schoolCode;
}

inline int addSampleSeniorSchool(ProgramStart& program) {
  return addSampleSchool(program, "ashcombe-hill-senior.json");
}

inline int addSampleJuniorSchool(ProgramStart& program) {
  return addSampleSchool(program, "ashcombe-hill-junior.json");
}

// A school of 2 days of 2 periods whose one indent (7A, MS OSEI, Maths) asks for 3 periods with a
// subject limit of 1 a day: the engine places 2 and the third stays short.
struct SmallSchool {
  explicit SmallSchool(ProgramStart& program) : f(program.store(), program.session(), {.swrkdays = 202}) {
    c7a = f.addClass("7A");
    osei = f.addResource("MS OSEI");
    maths = f.addSubject("Maths");
    serial = f.addIndent({.cls = c7a, .resource = osei, .subject = maths, .periods = 3});
    store::Transaction tx(program.store());
    store::TAlloc row = f.indent(serial);
    store::AsgnDefault(row, store::qry_init(202));
    program.store().table<store::TAlloc>().update(row);
    tx.commit();
  }

  SchoolFixture f;
  int c7a = 0, osei = 0, maths = 0, serial = 0;
};

inline engine::AuditReport audit(ProgramStart& program) {
  return engine::check(program.store(), program.session().schoolCode());
}

}  // namespace tavrel::testing
