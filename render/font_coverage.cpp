/*
 * Picks the installed font families a report is drawn in and finds the characters none of them can
 * draw. The candidate list is fixed by kFamilies and filtered by what QFontDatabase reports
 * installed, once per process. The one-argument overload moves a user's chosen family to the
 * front. undrawableCharacters walks every text piece of every page through collect and drawable,
 * and undrawableWarning turns the result into one sentence for the person.
 */
#include "render/font_coverage.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <cstdio>
#include <set>

namespace tavrel::render {

namespace {

// The families of Debian's fonts-dejavu-core, fonts-noto-core and fonts-noto-cjk that cover the
// scripts beyond DejaVu's.
const char* const kFamilies[] = {
    "DejaVu Sans",         "Noto Sans",           "Noto Sans CJK SC",      "Noto Sans CJK JP",
    "Noto Sans CJK KR",    "Noto Sans CJK TC",    "Noto Sans Arabic",      "Noto Sans Hebrew",
    "Noto Sans Devanagari", "Noto Sans Bengali",  "Noto Sans Tamil",       "Noto Sans Telugu",
    "Noto Sans Gujarati",  "Noto Sans Gurmukhi",  "Noto Sans Kannada",     "Noto Sans Malayalam",
    "Noto Sans Sinhala",   "Noto Sans Thai",      "Noto Sans Lao",         "Noto Sans Khmer",
    "Noto Sans Myanmar",   "Noto Sans Georgian",  "Noto Sans Armenian",    "Noto Sans Ethiopic",
    "Noto Sans Symbols",   "Noto Sans Symbols2",  "Noto Sans Math",
};

bool drawable(char32_t c, const std::vector<QFontMetricsF>& fonts) {
  // Control characters count as drawable so that they never show up in the warning.
  if (c < 0x20 || c == 0x7F) return true;  // not drawn at all
  for (const QFontMetricsF& metrics : fonts) {
    if (metrics.inFontUcs4(c)) return true;
  }
  return false;
}

void collect(const std::string& text, const std::vector<QFontMetricsF>& fonts, std::set<char32_t>& seen,
             std::vector<char32_t>& missing) {
  for (char32_t c : QString::fromStdString(text).toUcs4()) {
    // The character is inserted into seen before it is tested, so each character is checked once
    // across the whole document, and missing keeps the order of first meeting.
    if (seen.insert(c).second && !drawable(c, fonts)) missing.push_back(c);
  }
}

}  // namespace

const QStringList& reportFontFamilies() {
  // The static list is built on the first call and kept; a font installed while the program runs
  // is not seen.
  static const QStringList families = [] {
    QStringList installed;
    for (const char* family : kFamilies) {
      if (QFontDatabase::hasFamily(family)) installed << family;
    }
    // When no family of the list is installed, the list falls back to the generic family, so it is
    // never empty.
    if (installed.isEmpty()) installed << "Sans Serif";
    return installed;
  }();
  return families;
}

QStringList reportFontFamilies(const std::string& chosen) {
  QStringList families = reportFontFamilies();
  const QString family = QString::fromStdString(chosen);
  if (!family.isEmpty() && QFontDatabase::hasFamily(family)) {
    // Removing before prepending moves the family without duplicating it: with [DejaVu Sans, Noto
    // Sans] and "Noto Sans" chosen the result is [Noto Sans, DejaVu Sans].
    families.removeAll(family);
    families.prepend(family);
  }
  return families;
}

std::vector<char32_t> undrawableCharacters(const reports::ReportDocument& document) {
  std::vector<QFontMetricsF> fonts;
  // Coverage is checked against the installed list only, not the family chosen for the report.
  for (const QString& family : reportFontFamilies()) fonts.emplace_back(QFont(family));
  std::set<char32_t> seen;
  std::vector<char32_t> missing;
  // Both lambdas share seen and missing, so repeats across headers, cells and pages count once.
  const auto lines = [&](const std::vector<reports::HeaderLine>& headerLines) {
    for (const reports::HeaderLine& line : headerLines) {
      for (const std::string* piece : {&line.left, &line.centre, &line.right}) collect(*piece, fonts, seen, missing);
    }
  };
  const auto rows = [&](const std::vector<reports::TableRow>& tableRows) {
    for (const reports::TableRow& row : tableRows) {
      for (const reports::TableCell& cell : row.cells) {
        for (const std::string& line : cell.lines) collect(line, fonts, seen, missing);
      }
    }
  };
  for (const reports::ReportPage& page : document.pages) {
    lines(page.header);
    lines(page.captions);
    rows(page.table.headingRows);
    rows(page.table.rows);
    lines(page.closingLines);
  }
  return missing;
}

std::string undrawableWarning(const std::vector<char32_t>& characters) {
  if (characters.empty()) return {};
  // Ten characters at most are listed: thirteen give the first ten and " and 3 more".
  constexpr std::size_t kShown = 10;
  std::string list;
  for (std::size_t i = 0; i < characters.size() && i < kShown; ++i) {
    char code[16];
    // %04X pads to four hex digits; code points above U+FFFF print with five or six.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(characters[i]));
    const char32_t c = characters[i];
    list += (list.empty() ? "" : ", ") + QString::fromUcs4(&c, 1).toStdString() + " (" + code + ")";
  }
  if (characters.size() > kShown) list += " and " + std::to_string(characters.size() - kShown) + " more";
  return "No installed font can draw " + list + ": " + (characters.size() == 1 ? "it is" : "they are") +
         " blank in the report.";
}

}  // namespace tavrel::render
