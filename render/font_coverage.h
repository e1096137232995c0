// The fonts reports are drawn in, and the characters none of them can draw. DejaVu Sans comes
// first (Latin, Greek, Cyrillic and more); the Noto fonts the dependencies install follow for the
// other scripts schools write names in (Chinese, Japanese, Korean, Arabic, Hebrew, Devanagari,
// Thai, ...). A character that no font of the list has is drawn blank, and the renderer says so.
#pragma once

#include <QStringList>
#include <string>
#include <vector>

#include "core/reports/report_document.h"

namespace tavrel::render {

// The installed families a report's text is drawn in, the preferred one first.
const QStringList& reportFontFamilies();

// The same list behind the family the user chose for a report ("" for none): the chosen family
// draws what it can when it is installed, the list the rest.
QStringList reportFontFamilies(const std::string& chosen);

// The characters of the document that no family of the list can draw, each once, in the order
// they are met.
std::vector<char32_t> undrawableCharacters(const reports::ReportDocument& document);

// "No installed font can draw 𓀀 (U+13000), ꙮ (U+A66E): they are blank in the report." or "".
std::string undrawableWarning(const std::vector<char32_t>& characters);

}  // namespace tavrel::render
