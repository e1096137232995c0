/*
 * Writes a small school into a store in one transaction: institution, school and report settings
 * with period times, four classes, three resources, five subjects and six indents, five of them
 * placed. Each class, each resource and the school get a full 9-by-12 grid of timetable rows, free
 * inside the 5-day, 8-period week; allocate writes a placement into the class's and the resource's
 * grids together. Required and allocated counts of class, resource and subject rows are summed
 * from the active indents and written last.
 */
#include "tests/support/report_school.h"

#include <map>
#include <stdexcept>

#include "core/reports/print_setup.h"

namespace tavrel::testing {

using namespace store;

namespace {

// 999 as subject and partner marks a free slot in the week; 0 marks one outside it.
constexpr int kFree = 999;
constexpr int kDaysInWeek = 5;
constexpr int kPeriodsPerDay = 8;

template <class Row>
void insertNew(Table<Row>& table, Row row) {
  // Any insert result other than Ok throws, the message naming the table.
  if (table.insert(row) != WriteStatus::Ok)
    throw std::logic_error("report school: a record of " + std::string(Row::def().component) + " already exists");
}

// The 108 rows of an owner: free inside the school's week, not available outside it.
void addTimetableRows(Store& store, int school, const char* kind, int owner) {
  // Nine days of twelve periods, 108 rows, whatever the week, so a test may widen the week to 912
  // and find every row there.
  for (int day = 1; day <= 9; ++day) {
    for (int period = 1; period <= 12; ++period) {
      const bool inWeek = day <= kDaysInWeek && period <= kPeriodsPerDay;
      TTtbl cell;
      cell.TSCHOOL = school;
      cell.TTYPE = kind;
      cell.TSUBJECT = inWeek ? kFree : 0;
      const int partner = inWeek ? kFree : 0;
      // The owner fills the field of its kind, "C" in TCLASS and "T" in TTEACHER, and the other
      // field takes the partner value; kind "L" puts the partner in both. TSCHL holds the owner
      // for every kind.
      cell.TCLASS = kind[0] == 'C' ? owner : partner;
      cell.TTEACHER = kind[0] == 'T' ? owner : partner;
      cell.TSCHL = owner;
      cell.TDAY = day;
      cell.TLECTNO = period;
      insertNew(store.table<TTtbl>(), cell);
    }
  }
}

struct IndentRecord {
  int serial, classCode, resource, subject, periods, clusterOf, clustersPerWeek;
  const char* priority;
  const char* active;
  const char* constraint;
  std::vector<std::pair<int, int>> placed;  // (day, period)
};

}  // namespace

// Writes one placement into both grids: the class cell names the resource and the resource cell
// the class, both with the same subject and serial. A day or period with no row, such as day 10,
// throws.
void allocate(Store& store, int school, int classCode, int resourceCode, int subject, int serial, int day, int period) {
  auto& cells = store.table<TTtbl>();
  auto classCell = cells.find(TTtbl::TIMECLAS, {school, "C", classCode, day, period});
  auto resourceCell = cells.find(TTtbl::TIMETEAC, {school, "T", resourceCode, day, period});
  if (!classCell || !resourceCell) throw std::logic_error("report school: no timetable row to allocate");
  classCell->TSUBJECT = subject;
  classCell->TTEACHER = resourceCode;
  classCell->TSERIAL = serial;
  resourceCell->TSUBJECT = subject;
  resourceCell->TCLASS = classCode;
  resourceCell->TSERIAL = serial;
  cells.update(*classCell);
  cells.update(*resourceCell);
}

int writeReportSchool(Store& store) {
  using R = ReportSchool;
  const int s = R::kSchool;
  Transaction tx(store);
  TInst inst = store.institution();
  inst.INSTITUTION = R::kInstitution;
  inst.ISECTION = s;
  inst.ISUBJECT = R::kArt;
  store.saveInstitution(inst);

  TSchl school;
  school.SNAME = R::kSchoolName;
  school.SCHOOLCODE = s;
  school.SREGN = "STANDARD";
  // Five days and eight periods encode as 508, days in the hundreds; STOTLEC is 40.
  school.SWRKDAYS = kDaysInWeek * 100 + kPeriodsPerDay;
  school.SREMARK = R::kRemark;
  school.SPREMARK = R::kPrintRemark;
  school.STOTLEC = kDaysInWeek * kPeriodsPerDay;
  school.SMAXLEC = kPeriodsPerDay;
  school.SRECESS = ",2,5";
  school.STOTCLS = R::kHonours;
  school.STOTTCH = R::kLab;
  school.SALLSERIAL = 6;
  school.SSAVEDONE = "N";
  insertNew(store.table<TSchl>(), school);
  // Must run before the period times, which look up a TRPTime row for each period and use it
  // unchecked.
  reports::ensureReportSettings(store, school);
  static const char* kTimes[] = {"08:30-09:10", "09:10-09:50", "10:10-10:50", "10:50-11:30",
                                 "11:30-12:10", "13:00-13:40", "13:40-14:20", "14:20-15:00"};
  for (int period = 1; period <= kPeriodsPerDay; ++period) {
    auto time = store.table<TRPTime>().find(TRPTime::primary, {s, period});
    time->RPTMTIME = kTimes[period - 1];
    store.table<TRPTime>().update(*time);
  }

  const std::map<int, std::pair<const char*, const char*>> classes = {
      {R::k7A, {"7A", "N"}}, {R::k7B, {"7B", "N"}}, {R::kScienceGroup, {"SCIENCE GROUP", "Y"}},
      {R::kHonours, {"EIGHTH GRADE HONOURS", "N"}}};
  for (const auto& [code, nameAndGroup] : classes) {
    TClas row;
    row.CSCHOOL = s;
    row.CLSCODE = code;
    row.CLSNAME = nameAndGroup.first;
    row.CLSOPTION = nameAndGroup.second;
    row.CLSTOTLEC = school.STOTLEC;
    insertNew(store.table<TClas>(), row);
    addTimetableRows(store, s, "C", code);
  }
  // 7A and 7B are the members of SCIENCE GROUP, the one class marked "Y".
  for (int member : {R::k7A, R::k7B}) insertNew(store.table<TOptn>(), TOptn{0, s, "C", R::kScienceGroup, member});

  const std::map<int, const char*> resources = {
      {R::kOsei, "MS OSEI"}, {R::kLindqvist, "MR LINDQVIST-BARRINGTON"}, {R::kLab, "LAB 1"}};
  for (const auto& [code, name] : resources) {
    TTeac row;
    row.TSCHOOL = s;
    row.TCHCODE = code;
    row.TCHNAME = name;
    row.TCHOPTION = "N";
    row.TMAXLEC = kPeriodsPerDay;
    // Each resource gets its own weekly maximum, 30 plus its code.
    row.TMAXLECWK = 30 + code;
    row.TMAXCON = 3;
    row.TCHTOTLEC = school.STOTLEC;
    row.TPARTTIME = "N";
    insertNew(store.table<TTeac>(), row);
    addTimetableRows(store, s, "T", code);
  }
  addTimetableRows(store, s, "L", s);

  const std::map<int, const char*> subjects = {{R::kMaths, "MATHEMATICS"},
                                               {R::kEnglish, "ENGLISH"},
                                               {R::kPhysics, "PHYSICS(*1)"},
                                               {R::kHistory, "HISTORY & <CIVICS>"},
                                               {R::kArt, "ART"}};
  for (const auto& [code, name] : subjects) {
    insertNew(store.table<TSubj>(), TSubj{0, name, code});
    // ART, the institution's subject, gets no TSctl row; the others start with zero counts.
    if (code != R::kArt) insertNew(store.table<TSctl>(), TSctl{0, s, code, 0, 0, ""});
  }

  // 7B is not available in the last period of the week.
  auto lastSlot = store.table<TTtbl>().find(TTtbl::TIMECLAS, {s, "C", R::k7B, kDaysInWeek, kPeriodsPerDay});
  lastSlot->TSUBJECT = 0;
  lastSlot->TTEACHER = 0;
  store.table<TTtbl>().update(*lastSlot);

  // Serial 1 places 4 of its 5 periods, leaving one unplaced; serial 3 is a cluster of 2 once a
  // week under the physics constraint; serial 6 is inactive and unplaced.
  const std::vector<IndentRecord> indents = {
      {1, R::k7A, R::kOsei, R::kMaths, 5, 0, 0, "Z", "Y", "None", {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {2, R::k7A, R::kLindqvist, R::kEnglish, 2, 0, 0, "Z", "Y", "None", {{1, 2}, {2, 3}}},
      {3, R::k7A, R::kLab, R::kPhysics, 2, 2, 1, "S", "Y", R::kPhysicsConstraint, {{1, 3}, {1, 4}}},
      {4, R::k7B, R::kOsei, R::kHistory, 3, 0, 0, "Z", "Y", "None", {{1, 2}, {3, 6}}},
      {5, R::kHonours, R::kLindqvist, R::kMaths, 1, 0, 0, "Z", "Y", "None", {{5, 8}}},
      {6, R::k7B, R::kLab, R::kPhysics, 2, 0, 0, "Z", "N", "None", {}},
  };
  // Rows are read once, summed in memory over all indents and written back once each at the end.
  std::map<int, TClas> classRows;
  for (const TClas& row : store.table<TClas>().range(TClas::CLASCODE, {s})) classRows[row.CLSCODE] = row;
  std::map<int, TTeac> resourceRows;
  for (const TTeac& row : store.table<TTeac>().range(TTeac::TEACCODE, {s})) resourceRows[row.TCHCODE] = row;
  std::map<int, TSctl> links;
  for (const TSctl& row : store.table<TSctl>().range(TSctl::primary, {s})) links[row.SCTCODE] = row;
  for (const IndentRecord& record : indents) {
    TAlloc indent;
    indent.ASCHOOL = s;
    indent.ASERIALNO = record.serial;
    indent.ACLASS = record.classCode;
    indent.ATEACHER = record.resource;
    indent.ASUBJECT = record.subject;
    indent.AQUERY = record.constraint;
    indent.ANOOFLEC = record.periods;
    indent.AINCLUSOF = record.clusterOf;
    indent.ACLUSWEEK = record.clustersPerWeek;
    indent.APRIORITY = record.priority;
    indent.AACTIVE = record.active;
    indent.ANOLECALL = static_cast<int>(record.placed.size());
    indent.ARECESS = "Y";
    insertNew(store.table<TAlloc>(), indent);
    for (auto [day, period] : record.placed) allocate(store, s, record.classCode, record.resource, record.subject, record.serial, day, period);
    // Inactive indents add to no total. Worked: 7A requires 5+2+2 = 9 periods with 4+2+2 = 8
    // allocated; MS OSEI requires 5+3 = 8 with 4+2 = 6.
    if (indent.AACTIVE != "Y") continue;
    classRows[record.classCode].CLSREQLEC += record.periods;
    classRows[record.classCode].CLSTOTALL += indent.ANOLECALL;
    resourceRows[record.resource].TCHREQLEC += record.periods;
    resourceRows[record.resource].TALLOCLEC += indent.ANOLECALL;
    // Subject totals gather classes: maths is 5+1 = 6 required and 4+1 = 5 allocated, from 7A and
    // the honours class.
    links[record.subject].SCTREQLEC += record.periods;
    links[record.subject].SCTTOTALL += indent.ANOLECALL;
  }
  for (auto& [code, row] : classRows) store.table<TClas>().update(row);
  for (auto& [code, row] : resourceRows) store.table<TTeac>().update(row);
  for (auto& [code, row] : links) store.table<TSctl>().update(row);
  tx.commit();
  return s;
}

}  // namespace tavrel::testing
