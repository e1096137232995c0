/*
 * Checks the school exchange document by building a school in a fixture store, exporting it and
 * writing it to JSON, then reading it back and expecting no change. It also feeds in malformed or
 * hostile JSON and expects fromJson to refuse it with an error. That error starts with the JSON
 * path of the offending value, or with a parser message when the text is not JSON at all. The
 * expected messages are compared exactly, so any change to the reader's wording must be made here
 * too.
 */
#include "core/exchange/school_document.h"

#include <gtest/gtest.h>

#include "core/util/unicode_text.h"

#include "core/exchange/export_school.h"
#include "tests/support/school_fixture.h"

namespace tavrel::exchange {
namespace {

TEST(SchoolDocument, AnExportedSchoolReadsBackExactly) {
  testing::SchoolFixture f(testing::SchoolFixture::Options{608});
  int a = f.addClass("9A");
  int b = f.addClass("9B");
  // The group class is built from the two ids just returned, and the export lists its members by
  // name.
  f.addClass("9AB", {a, b});
  int chemist = f.addResource("DR IWU");
  int lab = f.addResource("LAB");
  int pair = f.addResource("DR IWU+LAB", {chemist, lab});
  int chemistry = f.addSubject("CHEMISTRY");
  // The placement below yields two cells from one call, which fits the trailing 2 here.
  int serial = f.addIndent({a, pair, chemistry, 4, 2});
  // The trailing false leaves this indent passive, and the export must report it with active
  // false.
  f.addIndent({b, chemist, chemistry, 3, 0, false});
  // One placement at day 2, period 3 comes back from the export as two placed cells, {2, 3, 1} and
  // {2, 4, 2}.
  f.place(serial, 2, 3);
  // Blanking subject and class in the resource's day 1, period 1 cell is what the export reports
  // as notAvailable {1, 1}. ASSERT makes sure the write went through before anything is exported.
  auto closed = f.cell('T', lab, 1, 1);
  closed.TSUBJECT = closed.TCLASS = 0;
  ASSERT_EQ(f.store().table<store::TTtbl>().update(closed), store::WriteStatus::Ok);

  SchoolDocument exported = exportSchool(f.store(), 1);
  EXPECT_EQ(exported.days, 6);
  EXPECT_EQ(exported.periodsPerDay, 8);
  ASSERT_EQ(exported.classes.size(), 3u);
  EXPECT_EQ(exported.classes[1].members, (std::vector<std::string>{"9A", "9B"}));
  ASSERT_EQ(exported.indents.size(), 2u);
  EXPECT_EQ(exported.indents[0].placed, (std::vector<PlacedCell>{{2, 3, 1}, {2, 4, 2}}));
  EXPECT_FALSE(exported.indents[1].active);
  EXPECT_EQ(exported.resources[2].notAvailable, (std::vector<Slot>{{1, 1}}));

  // Besides reading back equal, the read document must write out the very same text, so toJson has
  // to be deterministic over its own output.
  const std::string text = toJson(exported);
  auto read = fromJson(text);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value(), exported);
  EXPECT_EQ(toJson(read.value()), text);
}

TEST(SchoolDocument, FaultsAreNamedByTheirPlaceInTheFile) {
  // The school object is left open so each case can close it or add fields to it. Its 5 days set
  // the range that the day 6 case below is measured against.
  const std::string head = R"({"format": "tavrel-school", "version": 1, "school": {"name": "X", "days": 5)";
  struct Case {
    std::string text;
    std::string error;
  };
  // A duplicate name is reported at its second occurrence, index 1. A missing field gets a path
  // with no value after the colon.
  const Case cases[] = {
      {"{not json",
       "The file is not valid JSON: parse error at line 1, column 3: syntax error while parsing object key - "
       "invalid literal; last read: '{no'; expected string literal"},
      {R"({"format": "other", "version": 1})", "/format: must be \"tavrel-school\""},
      {head + "}, \"classes\": [{\"name\": \"A\", \"notAvailable\": [[6, 1]]}]}",
       "/classes/0/notAvailable/0/0: 6 is not a day of the week cycle (1 to 5)"},
      {head + "}, \"classes\": [{\"name\": \"A\"}, {\"name\": \"A\"}]}",
       "/classes/1/name: \"A\" appears twice"},
      {head + "}, \"indents\": [{\"class\": \"A\", \"resource\": \"R\", \"subject\": \"S\"}]}",
       "/indents/0/periods: is missing"},
      {head + "}, \"resources\": [{\"name\": \"A name much longer than it may be\"}]}",
       "/resources/0/name: \"A name much longer than it may be\" is longer than 25 characters"},
      {head + ", \"recess\": [12]}}", "/school/recess/0: 12 is not a period a recess can follow (1 to 11)"},
      {R"({"format": "tavrel-school", "version": 2})",
       "/version: 2 is not a version this program reads (1 to 1)"},
  };
  for (const Case& c : cases) {
    auto read = fromJson(c.text);
    ASSERT_FALSE(read.ok()) << c.text;
    EXPECT_EQ(read.error(), c.error);
  }
}

// Names and notes are UTF-8 without control characters (a note may break lines), notes have a
// most, numbers are never wrapped round, and a long value is cut in the message.
TEST(SchoolDocument, HostileTextsAndNumbersAreRefusedByTheirPlace) {
  const std::string head = R"({"format": "tavrel-school", "version": 1, "school": {"name": "X")";
  // Ten thousand characters, so the message cutting and the shortened failure output are both
  // exercised.
  const std::string longName(10000, 'A');
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {head + R"(}, "classes": [{"name": "7\u0000A"}]})",
       "/classes/0/name: holds the control character U+0000 (character 2)"},
      {head + R"(}, "resources": [{"name": "\u001b[31mRED"}]})",
       "/resources/0/name: holds the control character U+001B (character 1)"},
      {head + R"(, "remark": "ring\u0007"}})", "/school/remark: holds the control character U+0007 (character 5)"},
      {head + R"(}, "subjects": [{"name": "ART", "notes": "bell\u0007"}]})",
       "/subjects/0/notes: holds the control character U+0007 (character 5)"},
      {head + R"(}, "subjects": [{"name": "ART", "notes": ")" + std::string(4001, 'n') + R"("}]})",
       "/subjects/0/notes: \"" + std::string(40, 'n') + "\xE2\x80\xA6\" is longer than 4000 characters"},
      {head + R"(}, "classes": [{"name": ")" + longName + R"("}]})",
       "/classes/0/name: \"" + std::string(40, 'A') + "\xE2\x80\xA6\" is longer than 25 characters"},
      {head + R"(, "days": 9223372036854775808}})",
       "/school/days: 9223372036854775808 is not a number of days in the week cycle (1 to 9)"},
      {head + R"(, "days": 1e999}})", "The file is not valid JSON: line 1, column 75: \"1e999\" holds a number too large to read"},
  };
  for (const Case& c : cases) {
    auto read = fromJson(c.text);
    // Only the first 100 characters are printed, since some inputs are over ten thousand
    // characters long.
    ASSERT_FALSE(read.ok()) << c.text.substr(0, 100);
    EXPECT_EQ(read.error(), c.error);
  }
  // A note may break lines and hold tabs.
  EXPECT_TRUE(fromJson(head + R"(}, "subjects": [{"name": "ART", "notes": "line\nnext\tcolumn"}]})").ok());
  // Bytes that are not UTF-8 are refused by the parser; its words are shown safely.
  auto bytes = fromJson(head + "}, \"classes\": [{\"name\": \"Zo\xEB\"}]}");
  ASSERT_FALSE(bytes.ok());
  // rfind at position 0 only matches at the very start, so this checks that the message begins
  // with the prefix.
  EXPECT_EQ(bytes.error().rfind("The file is not valid JSON: parse error at line 1", 0), 0u) << bytes.error();
  // The parser's own words are passed through, so the whole message is run through the name check
  // to see that nothing it refuses got in.
  EXPECT_FALSE(text::unfitText(bytes.error(), text::TextUse::Name).has_value()) << bytes.error();
  // A name kept from before names were checked is exported with U+FFFD instead of failing.
  SchoolDocument old;
  // The byte is not valid UTF-8 on its own. The export must replace it instead of failing, which
  // the search for the replacement bytes confirms.
  old.name = "Zo\xEB";
  EXPECT_NE(toJson(old).find("\"Zo\xEF\xBF\xBD\""), std::string::npos);
}

}  // namespace
}  // namespace tavrel::exchange
