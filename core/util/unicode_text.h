// Texts as people write them, in any script: whether a text can be kept as a name or a note,
// how a value is shown in a message, and upper case by Unicode's rules (ICU).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrel::text {

// Whether a text may be kept as a name (one line) or a note (line breaks and tabs allowed).
enum class TextUse { Name, Note };

// Why the text cannot be kept — "holds the byte 0xE9, which is not UTF-8 (character 3)" or "holds
// the control character U+001B (character 1)" — or nothing when it can. Every output the data set
// feeds (terminal, JSON, XML, spreadsheets, PDF) carries such a text as it is.
std::optional<std::string> unfitText(std::string_view text, TextUse use);

// The text as an output that must be well-formed (XML, a spreadsheet) can carry it, for texts kept
// before these rules held or written by another program: each byte that is not UTF-8 becomes
// U+FFFD and control characters are dropped (a note keeps its line breaks and tabs).
std::string wellFormed(std::string_view text, TextUse use);

// A value for a message, in double quotes: what is not UTF-8 and every control character shown
// as U+FFFD, cut to `width` characters with "…" so that a huge value does not flood the message.
std::string quotedValue(std::string_view text, int width = 40);
// The same without the quotes, for longer words such as a library's own message.
std::string shownValue(std::string_view text, int width);

// The text in upper case by Unicode's rules ("Zoë" → "ZOË", "straße" → "STRASSE"), composed
// (NFC) so that one name typed two ways is one name. Names are kept and compared this way. A text
// that is not UTF-8 has only its ASCII letters raised, its other bytes kept as they are.
std::string upperCase(std::string_view text);

}  // namespace tavrel::text
