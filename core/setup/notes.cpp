/*
 * Checks notes before they are kept and words the refusal. The text is checked first and its
 * length second, so text that does not fit is reported before its size. notesRefused shows that
 * message through the prompter.
 */
#include "core/setup/notes.h"

#include "core/util/text.h"
#include "core/util/unicode_text.h"

namespace tavrel::setup {

std::optional<std::string> notesRefusal(std::string_view notes) {
  if (auto unfit = text::unfitText(notes, text::TextUse::Note)) return "The notes cannot be kept: the text " + *unfit + ".";
  // Counts characters, not bytes, so multibyte text gets the same 4000 limit as plain text.
  const int length = text::characterCount(notes);
  if (static_cast<std::size_t>(length) > kMostNoteCharacters) {
    return "The notes cannot be kept: they have " + std::to_string(length) + " characters, at most " +
           std::to_string(kMostNoteCharacters) + " are allowed.";
  }
  return std::nullopt;
}

bool notesRefused(Prompter& prompter, std::string_view notes) {
  auto refusal = notesRefusal(notes);
  if (refusal) prompter.error(*refusal);
  return refusal.has_value();
}

}  // namespace tavrel::setup
