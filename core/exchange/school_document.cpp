/*
 * Converts a SchoolDocument to and from JSON text, using nlohmann's ordered_json so keys keep the
 * order they were inserted in. toJson writes every field. fromJson parses the text and hands the
 * tree to readDocument, which walks it with Reader. Each Reader carries the JSON pointer of its
 * value, checks types, ranges and text widths, and throws DocumentFault at the first fault, which
 * fromJson returns as an Error. The school block is read before the lists because its day and
 * period counts bound every slot and placed cell; names that refer to other lists are only checked
 * for form here.
 */
#include "core/exchange/school_document.h"

#include <nlohmann/json.hpp>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string_view>

#include "core/util/unicode_text.h"

namespace tavrel::exchange {

using Json = nlohmann::ordered_json;

namespace {

// ---- Writing ----------------------------------------------------------------------------------

Json slots(const std::vector<Slot>& cells) {
  // Each slot becomes a two-number list [day, period], the shape readSlots reads.
  Json list = Json::array();
  for (const Slot& slot : cells) list.push_back(Json::array({slot.day, slot.period}));
  return list;
}

Json strings(const std::vector<std::string>& names) {
  Json list = Json::array();
  for (const std::string& name : names) list.push_back(name);
  return list;
}

// itemKey ("subject" or "resource") names the item field, as readLimits expects.
Json limits(const std::vector<DayLimit>& rows, const char* itemKey) {
  Json list = Json::array();
  for (const DayLimit& row : rows)
    list.push_back({{"class", row.className}, {itemKey, row.item}, {"perDay", row.perDay}});
  return list;
}

// ---- Reading ----------------------------------------------------------------------------------

// The line and column of the first number in `text` that no double holds ("line 3, column 9").
std::string numberOverflowPlace(const std::string& text) {
  int line = 1, column = 1;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i + 1;
      while (end < text.size() && std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos) ++end;
      const std::string number = text.substr(i, end - i);
      char* stop = nullptr;
      errno = 0;
      const double value = std::strtod(number.c_str(), &stop);
      if (errno == ERANGE && std::isinf(value))
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + text::quotedValue(number);
      // Digits and signs are single bytes, so the run's length in bytes is its width in columns; i
      // then resumes after the run.
      column += static_cast<int>(end - i);
      i = end - 1;
      continue;
    }
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "a value";
}

// A fault in the document, named by its JSON pointer.
struct DocumentFault {
  std::string message;
};

// Holds a reference to a value inside the parsed tree, which must outlive it. Child readers append
// to the pointer, so at("school").at("name") reports as "/school/name" and list elements as
// "/classes/2".
class Reader {
 public:
  Reader(const Json& value, std::string pointer) : value_(value), pointer_(std::move(pointer)) {}

  // A missing key fails with the child's pointer, so the message names where the value should be.
  Reader at(const std::string& key) const {
    requireObject();
    auto it = value_.find(key);
    if (it == value_.end()) fail(pointer_ + "/" + key, "is missing");
    return Reader(*it, pointer_ + "/" + key);
  }
  bool has(const std::string& key) const {
    requireObject();
    return value_.contains(key);
  }

  // A name or a note: UTF-8 without control characters (a note may break lines), at most
  // `width` characters.
  std::string text(std::size_t width, text::TextUse use = text::TextUse::Name) const {
    if (!value_.is_string()) fail(pointer_, "must be a text");
    std::string result = value_.get<std::string>();
    if (auto unfit = text::unfitText(result, use)) fail(pointer_, *unfit);
    if (width > 0 && characters(result) > width) {
      fail(pointer_, text::quotedValue(result) + " is longer than " + std::to_string(width) + " characters");
    }
    return result;
  }
  // An absent key gives the fallback; a present key must still pass the checks.
  std::string optionalText(const std::string& key, std::size_t width, std::string fallback = "") const {
    return has(key) ? at(key).text(width) : fallback;
  }
  std::string optionalNote(const std::string& key) const {
    return has(key) ? at(key).text(kMostNoteCharacters, text::TextUse::Note) : std::string();
  }
  // A positive integer too large for int is reported with its own digits: 3000000000 is held
  // unsigned, marked huge, and shown as "3000000000 is not ..." rather than being read as long
  // long. Non-integers, including 2.0, are refused as not whole.
  int integer(int low, int high, const std::string& what) const {
    if (!value_.is_number_integer()) fail(pointer_, "must be a whole number");
    // A number beyond the range of a signed 64-bit integer is read unsigned, never wrapped round.
    const bool huge = value_.is_number_unsigned() &&
                      value_.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max());
    const long long number = huge ? 0 : value_.get<long long>();
    if (huge || number < low || number > high) {
      const std::string shown = huge ? std::to_string(value_.get<unsigned long long>()) : std::to_string(number);
      fail(pointer_, shown + " is not " + what + " (" + std::to_string(low) + " to " + std::to_string(high) + ")");
    }
    return static_cast<int>(number);
  }
  int optionalInteger(const std::string& key, int low, int high, const std::string& what,
                      int fallback) const {
    return has(key) ? at(key).integer(low, high, what) : fallback;
  }
  bool flag() const {
    if (!value_.is_boolean()) fail(pointer_, "must be true or false");
    return value_.get<bool>();
  }
  bool optionalFlag(const std::string& key, bool fallback) const {
    return has(key) ? at(key).flag() : fallback;
  }

  // Calls f once per element, in order, with a Reader pointing at "<pointer>/i"; a value that is
  // not a list fails.
  template <class F>
  void each(F f) const {
    if (!value_.is_array()) fail(pointer_, "must be a list");
    for (std::size_t i = 0; i < value_.size(); ++i) f(Reader(value_[i], pointer_ + "/" + std::to_string(i)));
  }
  // An absent key reads as an empty list.
  template <class F>
  void eachIn(const std::string& key, F f) const {
    if (has(key)) at(key).each(f);
  }

  [[noreturn]] static void fail(const std::string& pointer, const std::string& message) {
    throw DocumentFault{pointer + ": " + message};
  }
  const std::string& pointer() const { return pointer_; }

 private:
  // The root's pointer is empty and is shown as "/".
  void requireObject() const {
    if (!value_.is_object()) fail(pointer_.empty() ? "/" : pointer_, "must be an object");
  }
  static std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
  }

  const Json& value_;
  std::string pointer_;
};

// Most characters an item name, or a name referring to an item, may have.
constexpr std::size_t kNameWidth = 25;

// Each slot must be a list of exactly two numbers. The first is held to 1..days and every later
// one to 1..periods, and then the count is checked. With days 5 and periods 8, [6, 1] fails on the
// day and [2, 3, 4] fails on its shape. A slot named twice fails at its second appearance.
std::vector<Slot> readSlots(const Reader& owner, const std::string& key, int days, int periods) {
  std::vector<Slot> cells;
  std::set<std::pair<int, int>> seen;
  owner.eachIn(key, [&](const Reader& slot) {
    std::vector<int> pair;
    slot.each([&](const Reader& number) {
      pair.push_back(number.integer(1, pair.empty() ? days : periods,
                                    pair.empty() ? "a day of the week cycle" : "a period of the day"));
    });
    if (pair.size() != 2) Reader::fail(slot.pointer(), "must be [day, period]");
    if (!seen.insert({pair[0], pair[1]}).second) Reader::fail(slot.pointer(), "names a slot twice");
    cells.push_back({pair[0], pair[1]});
  });
  return cells;
}

std::vector<std::string> readNames(const Reader& owner, const std::string& key) {
  std::vector<std::string> names;
  owner.eachIn(key, [&](const Reader& name) { names.push_back(name.text(kNameWidth)); });
  return names;
}

// Names must be unique within their list: the tables key items by name.
template <class Entry>
void requireUniqueNames(const Reader& root, const std::string& key, const std::vector<Entry>& entries) {
  std::set<std::string> names;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!names.insert(entries[i].name).second) {
      Reader::fail("/" + key + "/" + std::to_string(i) + "/name", text::quotedValue(entries[i].name) + " appears twice");
    }
  }
  (void)root;
}

// Each row needs a class, an item and a perDay of 1..12.
std::vector<DayLimit> readLimits(const Reader& root, const std::string& key, const char* itemKey) {
  std::vector<DayLimit> rows;
  root.eachIn(key, [&](const Reader& row) {
    rows.push_back({row.at("class").text(kNameWidth), row.at(itemKey).text(kNameWidth),
                    row.at("perDay").integer(1, 12, "a per-day limit")});
  });
  return rows;
}

// format must equal kFormatName exactly, and version is only range-checked, 1 to kFormatVersion.
// Missing keys take defaults: weekSetup STANDARD, 9 days, 12 periods, no resource limits (0), a
// regular indent (clusterSize 0), constraint "None", passive, recess permissible. weekSetup is
// checked only for width here; its value is checked before import.
SchoolDocument readDocument(const Reader& root) {
  if (root.at("format").text(0) != kFormatName)
    Reader::fail("/format", "must be \"" + std::string(kFormatName) + "\"");
  root.at("version").integer(1, kFormatVersion, "a version this program reads");
  SchoolDocument document;
  Reader school = root.at("school");
  // 50 characters, the width the import also applies to the school name.
  document.name = school.at("name").text(50);
  if (document.name.empty()) Reader::fail("/school/name", "must not be empty");
  document.remark = school.optionalText("remark", 50);
  document.weekSetup = school.optionalText("weekSetup", 10, "STANDARD");
  document.days = school.optionalInteger("days", 1, 9, "a number of days in the week cycle", 9);
  document.periodsPerDay = school.optionalInteger("periodsPerDay", 1, 12, "a number of periods per day", 12);
  school.eachIn("recess", [&](const Reader& period) {
    document.recess.push_back(period.integer(1, 11, "a period a recess can follow"));
  });
  // Read after days and periodsPerDay, which bound its values.
  document.notAvailable = readSlots(school, "notAvailable", document.days, document.periodsPerDay);

  root.eachIn("subjects", [&](const Reader& subject) {
    document.subjects.push_back({subject.at("name").text(kNameWidth), subject.optionalNote("notes")});
  });
  requireUniqueNames(root, "subjects", document.subjects);
  root.eachIn("classes", [&](const Reader& cls) {
    ClassEntry entry;
    entry.name = cls.at("name").text(kNameWidth);
    entry.members = readNames(cls, "members");
    entry.notAvailable = readSlots(cls, "notAvailable", document.days, document.periodsPerDay);
    entry.notes = cls.optionalNote("notes");
    document.classes.push_back(std::move(entry));
  });
  requireUniqueNames(root, "classes", document.classes);
  root.eachIn("resources", [&](const Reader& resource) {
    ResourceEntry entry;
    entry.name = resource.at("name").text(kNameWidth);
    entry.members = readNames(resource, "members");
    entry.partTime = resource.optionalFlag("partTime", false);
    entry.perDay = resource.optionalInteger("perDay", 1, 12, "a per-day limit", 0);
    entry.perWeek = resource.optionalInteger("perWeek", 1, 108, "a per-week limit", 0);
    entry.sequence = resource.optionalInteger("sequence", 1, 12, "a sequence limit", 0);
    entry.notAvailable = readSlots(resource, "notAvailable", document.days, document.periodsPerDay);
    entry.notes = resource.optionalNote("notes");
    document.resources.push_back(std::move(entry));
  });
  requireUniqueNames(root, "resources", document.resources);
  document.subjectLimits = readLimits(root, "subjectLimits", "subject");
  document.resourceLimits = readLimits(root, "resourceLimits", "resource");
  root.eachIn("indents", [&](const Reader& indent) {
    IndentEntry entry;
    entry.className = indent.at("class").text(kNameWidth);
    entry.resource = indent.at("resource").text(kNameWidth);
    entry.subject = indent.at("subject").text(kNameWidth);
    entry.periods = indent.at("periods").integer(1, 108, "a number of periods per week cycle");
    entry.clusterSize = indent.optionalInteger("clusterSize", 0, 12, "a cluster size", 0);
    entry.clustersPerWeek = indent.optionalInteger("clustersPerWeek", 0, 108, "a number of clusters", 0);
    entry.onePerDay = indent.optionalFlag("onePerDay", false);
    entry.recessPermissible = indent.optionalFlag("recessPermissible", true);
    entry.constraint = indent.optionalText("constraint", 254, "None");
    entry.active = indent.optionalFlag("active", false);
    // Each placed cell is held to the document's days and periods; position is 1 when absent.
    indent.eachIn("placed", [&](const Reader& cell) {
      entry.placed.push_back({cell.at("day").integer(1, document.days, "a day of the week cycle"),
                              cell.at("period").integer(1, document.periodsPerDay, "a period of the day"),
                              cell.optionalInteger("position", 1, 12, "a position in a cluster", 1)});
    });
    document.indents.push_back(std::move(entry));
  });
  return document;
}

}  // namespace

// Writes every field, empty lists and zero values included, with keys in the order they are
// inserted.
std::string toJson(const SchoolDocument& document) {
  Json school = {{"name", document.name},
                 {"remark", document.remark},
                 {"weekSetup", document.weekSetup},
                 {"days", document.days},
                 {"periodsPerDay", document.periodsPerDay},
                 {"recess", document.recess},
                 {"notAvailable", slots(document.notAvailable)}};
  Json subjects = Json::array();
  for (const SubjectEntry& subject : document.subjects)
    subjects.push_back({{"name", subject.name}, {"notes", subject.notes}});
  Json classes = Json::array();
  for (const ClassEntry& cls : document.classes) {
    classes.push_back({{"name", cls.name},
                       {"members", strings(cls.members)},
                       {"notAvailable", slots(cls.notAvailable)},
                       {"notes", cls.notes}});
  }
  Json resources = Json::array();
  for (const ResourceEntry& resource : document.resources) {
    resources.push_back({{"name", resource.name},
                         {"members", strings(resource.members)},
                         {"partTime", resource.partTime},
                         {"perDay", resource.perDay},
                         {"perWeek", resource.perWeek},
                         {"sequence", resource.sequence},
                         {"notAvailable", slots(resource.notAvailable)},
                         {"notes", resource.notes}});
  }
  Json indents = Json::array();
  for (const IndentEntry& indent : document.indents) {
    Json placed = Json::array();
    for (const PlacedCell& cell : indent.placed) {
      placed.push_back({{"day", cell.day}, {"period", cell.period}, {"position", cell.position}});
    }
    indents.push_back({{"class", indent.className},
                       {"resource", indent.resource},
                       {"subject", indent.subject},
                       {"periods", indent.periods},
                       {"clusterSize", indent.clusterSize},
                       {"clustersPerWeek", indent.clustersPerWeek},
                       {"onePerDay", indent.onePerDay},
                       {"recessPermissible", indent.recessPermissible},
                       {"constraint", indent.constraint},
                       {"active", indent.active},
                       {"placed", placed}});
  }
  Json root = {{"format", kFormatName},
               {"version", kFormatVersion},
               {"school", school},
               {"subjects", subjects},
               {"classes", classes},
               {"resources", resources},
               {"subjectLimits", limits(document.subjectLimits, "subject")},
               {"resourceLimits", limits(document.resourceLimits, "resource")},
               {"indents", indents}};
  // A text that is not UTF-8 (kept from before names were checked) is written with U+FFFD, not
  // refused: an export must never fail on what the data set already holds.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Parsing and reading are kept apart so that each kind of fault gets its own message. A
// parse_error carries its place; any other json exception during parsing is taken as a number too
// large, and the text is scanned again to find it. The tree is then read with an empty root
// pointer.
Result<SchoolDocument> fromJson(const std::string& text) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& error) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
    std::string words = error.what();
    if (auto tag = words.find("] "); tag != std::string::npos) words = words.substr(tag + 2);
    return Error{"The file is not valid JSON: " + text::shownValue(words, 200)};
  } catch (const Json::exception&) {
    // A number too large for any value (1e999): the parser names neither the place nor the file.
    return Error{"The file is not valid JSON: " + numberOverflowPlace(text) + " holds a number too large to read"};
  }
  try {
    return readDocument(Reader(root, ""));
  } catch (const DocumentFault& fault) {
    return Error{fault.message};
  }
}

}  // namespace tavrel::exchange
