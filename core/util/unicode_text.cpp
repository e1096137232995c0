/*
 * Checks, repairs, shows and upper-cases UTF-8 text with one hand-written decoder. unfitText stops
 * at the first problem; wellFormed uses it as a fast path before copying; shownValue cuts for
 * messages; upperCase hands ICU only texts that are valid UTF-8 and not pure ASCII.
 */
#include "core/util/unicode_text.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace tavrel::text {

namespace {

// What stands for a byte that is not UTF-8, or for a character a text cannot show.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Continuation bytes have the form 10xxxxxx.
bool isContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code point at `at` and the bytes it takes, or nothing when the bytes there are not UTF-8
// (a stray continuation byte, a short or overlong sequence, a surrogate, beyond U+10FFFF).
std::optional<std::pair<char32_t, std::size_t>> decodeAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return std::pair<char32_t, std::size_t>{lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  // The lead byte sets the length and its payload bits; least is the smallest value that length
  // may encode, so overlong forms fail. Example: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9,
  // at least 0x80, length 2.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text is not UTF-8.
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuationByte(byte(at + i))) return std::nullopt;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return std::pair<char32_t, std::size_t>{value, length};
}

// C0 controls, DEL and the C1 range.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool allowedControl(char32_t c, TextUse use) { return use == TextUse::Note && (c == '\n' || c == '\r' || c == '\t'); }

}  // namespace

std::optional<std::string> unfitText(std::string_view text, TextUse use) {
  std::size_t character = 1;
  // character is the 1-based code point count, so the message points at the failing character
  // rather than the byte.
  for (std::size_t at = 0; at < text.size(); ++character) {
    const auto decoded = decodeAt(text, at);
    char hex[16];
    if (!decoded) {
      std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(text[at]));
      return "holds the byte " + std::string(hex) + ", which is not UTF-8 (character " + std::to_string(character) +
             ")";
    }
    if (isControl(decoded->first) && !allowedControl(decoded->first, use)) {
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(decoded->first));
      return "holds the control character " + std::string(hex) + " (character " + std::to_string(character) + ")";
    }
    at += decoded->second;
  }
  return std::nullopt;
}

std::string wellFormed(std::string_view text, TextUse use) {
  // A text already fit comes back unchanged, without the character-by-character copy.
  if (!unfitText(text, use)) return std::string(text);
  std::string fit;
  fit.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = decodeAt(text, at);
    // One replacement per bad byte, then decoding resumes at the next byte: E9 followed by 'x'
    // fails as a 3-byte lead, becomes one U+FFFD, and 'x' is kept.
    if (!decoded) {
      fit += kReplacement;
      ++at;
      continue;
    }
    if (!isControl(decoded->first) || allowedControl(decoded->first, use)) fit.append(text.substr(at, decoded->second));
    at += decoded->second;
  }
  return fit;
}

std::string quotedValue(std::string_view text, int width) { return "\"" + shownValue(text, width) + "\""; }

std::string shownValue(std::string_view text, int width) {
  std::string shown;
  int characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) {
    // Width counts characters, replacements included; the ellipsis appears only when text remains,
    // so "abcd" at width 3 gains it and "abc" does not.
    if (characters == width) {
      shown += "\xE2\x80\xA6";  // "…"
      break;
    }
    const auto decoded = decodeAt(text, at);
    if (!decoded) {
      shown += kReplacement;
      ++at;
      continue;
    }
    // Unlike wellFormed, every control, newlines and tabs too, is shown as U+FFFD.
    if (isControl(decoded->first)) {
      shown += kReplacement;
    } else {
      shown.append(text.substr(at, decoded->second));
    }
    at += decoded->second;
  }
  return shown;
}

std::string upperCase(std::string_view text) {
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // Note admits line breaks and tabs, so only bad bytes or other controls send a non-ASCII text
  // down the byte-wise path.
  if (ascii || unfitText(text, TextUse::Note)) {
    std::string raised(text);
    for (char& c : raised) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return raised;
  }
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // The root locale applies no language-specific casing rules.
  unicode.toUpper(icu::Locale::getRoot());
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* composed = icu::Normalizer2::getNFCInstance(status);
  // If NFC is unavailable or fails, the un-normalised upper case is returned.
  if (U_SUCCESS(status)) {
    icu::UnicodeString normal = composed->normalize(unicode, status);
    if (U_SUCCESS(status)) unicode = normal;
  }
  std::string raised;
  unicode.toUTF8String(raised);
  return raised;
}

}  // namespace tavrel::text
