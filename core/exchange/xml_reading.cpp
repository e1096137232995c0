/*
 * Loads XML text with pugixml and checks it before any reader walks the tree. A parse failure
 * names the byte where it stopped, and a wrong root element names the expected format. Otherwise
 * the first element name, attribute or text that text::unfitText rejects is reported with its
 * place and line. Messages locate nodes with describe and placeOf, which name an element by its Id
 * or by its position among same-named siblings and climb a few ancestors. The child readers trim
 * element text and turn it into whole numbers or bounded decimals, throwing SourceFault through
 * fault when the content does not fit.
 */
#include "core/exchange/xml_reading.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/util/unicode_text.h"

namespace tavrel::exchange {

namespace {

// `<Tag Id="x">`, or `<Tag>[n]` for the n-th of several siblings of that name.
std::string describeAmongSiblings(const pugi::xml_node& element) {
  // An Id names the element by itself, so no sibling position is counted.
  if (element.attribute("Id")) return describe(element);
  int position = 0, count = 0;
  // Walks every sibling of the same name, starting from the parent's first; position is the
  // 1-based index of this one. For the second of three <Teacher> elements, count is 3 and position
  // is 2, giving `<Teacher>[2]`; a lone element gets no index.
  for (pugi::xml_node sibling = element.parent().child(element.name()); sibling;
       sibling = sibling.next_sibling(element.name())) {
    ++count;
    if (sibling == element) position = count;
  }
  return describe(element) + (count > 1 ? "[" + std::to_string(position) + "]" : std::string());
}

// Where a node is, for a message: the element and its ancestors up to one with an Id (at most
// three), and the line ("<Name> in <Teacher>[2] in <Teachers_List>, line 29").
std::string placeOf(const pugi::xml_node& node, const std::string& text) {
  // A text node has no name of its own, so the element holding it is described instead.
  pugi::xml_node element = node.type() == pugi::node_element ? node : node.parent();
  std::string place = describeAmongSiblings(element);
  pugi::xml_node up = element;
  // The Id test is made on the element reached so far: an ancestor with an Id is still added, and
  // it ends the climb. At most three ancestors are added.
  for (int depth = 0; depth < 3 && !up.attribute("Id"); ++depth) {
    up = up.parent();
    // The climb stops below the root element, which is never named in a place.
    if (!up || up.type() != pugi::node_element || up.parent().type() == pugi::node_document) break;
    place += " in " + describeAmongSiblings(up);
  }
  const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, node.offset_debug()));
  const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size())), '\n') + 1;
  return place + ", line " + std::to_string(line);
}

// The first text of the document (element names, attributes, text) that cannot be kept, or "".
std::string unfitTextIn(pugi::xml_document& document, const std::string& text) {
  // The walker keeps only the first unfit text; returning false from for_each ends the traversal
  // there, so found stays empty when nothing is unfit.
  struct Walker : pugi::xml_tree_walker {
    const std::string& text;
    std::string found;
    explicit Walker(const std::string& source) : text(source) {}
    bool for_each(pugi::xml_node& node) override {
      if (auto unfit = text::unfitText(node.name(), text::TextUse::Name)) {
        found = "The name of an element (" + placeOf(node, text) + ") " + *unfit + ".";
        return false;
      }
      // Element text is judged as a Note, while element names, attribute names and attribute
      // values are judged as a Name.
      if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        if (auto unfit = text::unfitText(node.value(), text::TextUse::Note)) {
          found = "The text of " + placeOf(node, text) + " " + *unfit + ".";
          return false;
        }
      }
      for (const pugi::xml_attribute& attribute : node.attributes()) {
        if (auto unfit = text::unfitText(attribute.name(), text::TextUse::Name)) {
          found = "The name of an attribute of " + placeOf(node, text) + " " + *unfit + ".";
          return false;
        }
        if (auto unfit = text::unfitText(attribute.value(), text::TextUse::Name)) {
          found = "The attribute " + std::string(attribute.name()) + " of " + placeOf(node, text) + " " + *unfit + ".";
          return false;
        }
      }
      return true;
    }
  } walker(text);
  document.traverse(walker);
  return walker.found;
}

}  // namespace

void fault(const std::string& message) { throw SourceFault{message}; }

Status loadXml(pugi::xml_document& document, const std::string& text, const char* rootName,
               const std::string& formatName) {
  // pugixml's description and the byte offset where parsing stopped go into the message.
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
  if (!parsed) {
    return Error{"The file is not XML: " + std::string(parsed.description()) + " at byte " +
                 std::to_string(parsed.offset) + "."};
  }
  // The root name comes from the file, so it is cut to 40 characters before it is shown.
  const std::string root = document.document_element().name();
  if (root != rootName) {
    return Error{"The root element is <" + text::shownValue(root, 40) + ">, not <" + rootName + ">: the file is not " +
                 formatName + "."};
  }
  // The text checks come after the root check, so a file of another format is reported as such
  // before any of its text is judged.
  if (const std::string unfit = unfitTextIn(document, text); !unfit.empty()) return Error{unfit};
  return {};
}

std::string describe(const pugi::xml_node& node) {
  const pugi::xml_attribute id = node.attribute("Id");
  // An Id attribute that is present is shown quoted even when it is empty.
  return "<" + text::shownValue(node.name(), 40) + (id ? " Id=" + quoted(id.value()) : std::string()) + ">";
}

std::string quoted(const std::string& value) { return text::quotedValue(value); }

// A missing child is a null node, whose text reads as empty, so a missing child gives "" rather
// than a fault.
std::string childText(const pugi::xml_node& node, const char* name) { return trimmedText(node.child(name)); }

std::string trimmedText(const pugi::xml_node& node) {
  // text() reads the element's first text or CDATA child.
  std::string value = node.text().get();
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!value.empty() && blank(value.back())) value.pop_back();
  std::size_t start = 0;
  while (start < value.size() && blank(value[start])) ++start;
  value.erase(0, start);
  // What an element holds becomes a name: a line break or tab inside it is a space.
  for (char& c : value) {
    // Each break becomes its own space, so "A\r\nB" turns into "A  B".
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return value;
}

int childNumber(const pugi::xml_node& node, const char* name, int fallback) {
  const std::string value = childText(node, name);
  // Blank content counts as missing and gives the fallback.
  if (value.empty()) return fallback;
  int number = 0;
  // from_chars takes no leading '+', so one is stepped over: "+7" reads as 7.
  const char* first = value.data() + (value.front() == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(first, value.data() + value.size(), number);
  // Out of range is reported apart from other errors, and it covers numbers below the int range as
  // well.
  if (error == std::errc::result_out_of_range)
    fault(describe(node) + ": <" + name + "> holds " + quoted(value) + ", which is too large a number.");
  // The whole text must be consumed: "12a" and "1.5" stop early and are refused.
  if (error != std::errc() || end != value.data() + value.size())
    fault(describe(node) + ": <" + name + "> holds " + quoted(value) + ", which is not a whole number.");
  return number;
}

double childDecimal(const pugi::xml_node& node, const char* name, double fallback, double low, double high) {
  const std::string value = childText(node, name);
  if (value.empty()) return fallback;
  double number = 0;
  // from_chars also reads "inf" and "nan", which the isfinite test refuses. Both ends of the range
  // are allowed.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number) || number < low ||
      number > high) {
    const auto bound = [](double v) {
      const std::string text = std::to_string(v);
      // Bounds show only their whole part: to_string(100.0) is "100.000000", shown as "100".
      return text.substr(0, text.find('.'));
    };
    fault(describe(node) + ": <" + name + "> holds " + quoted(value) + ", which is not a number from " + bound(low) +
          " to " + bound(high) + ".");
  }
  return number;
}

}  // namespace tavrel::exchange
