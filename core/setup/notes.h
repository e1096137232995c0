// The notes of subjects, classes and resources. Every command that touches an item reads its notes
// whole, so a note of megabytes would weigh on all of them; and every output (terminal, JSON, XML,
// spreadsheets, PDF) carries a note as it is stored. The same rule holds whichever way a note
// arrives: a window's notes box, an import, the tool.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/ports/prompter.h"

namespace tavrel::setup {

// The longest note that is kept, in characters.
inline constexpr std::size_t kMostNoteCharacters = 4000;

// Why the notes cannot be kept, as the message to show, or nothing: UTF-8 with line breaks and
// tabs but no other control character, and at most kMostNoteCharacters characters.
std::optional<std::string> notesRefusal(std::string_view notes);

// The same check with the refusal shown; true when the notes are refused (and nothing was saved).
bool notesRefused(Prompter& prompter, std::string_view notes);

}  // namespace tavrel::setup
