#include "core/exchange/xml_reading.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "core/util/text.h"

namespace tavrel::exchange {

namespace {

// Where a node is, for a message: the element with its Id, or with the nearest ancestor that has
// one ("<Name> in <Resource Id=\"T1\">").
std::string placeOf(const pugi::xml_node& node) {
  pugi::xml_node element = node.type() == pugi::node_element ? node : node.parent();
  std::string place = describe(element);
  for (pugi::xml_node up = element; up && up.type() == pugi::node_element && !up.attribute("Id");) {
    up = up.parent();
    if (!up || up.type() != pugi::node_element) break;
    if (up.attribute("Id") || up.parent().type() == pugi::node_document) {
      place += " in " + describe(up);
      break;
    }
  }
  return place;
}

// The first text of the document (element names, attributes, text) that cannot be kept, or "".
std::string unfitTextIn(pugi::xml_document& document) {
  struct Walker : pugi::xml_tree_walker {
    std::string found;
    bool for_each(pugi::xml_node& node) override {
      if (auto unfit = text::unfitText(node.name(), text::TextUse::Name)) {
        found = "An element name " + *unfit + ".";
        return false;
      }
      if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        if (auto unfit = text::unfitText(node.value(), text::TextUse::Note)) {
          found = "The text of " + placeOf(node) + " " + *unfit + ".";
          return false;
        }
      }
      for (const pugi::xml_attribute& attribute : node.attributes()) {
        if (auto unfit = text::unfitText(attribute.value(), text::TextUse::Name)) {
          found = "The attribute " + std::string(attribute.name()) + " of <" + node.name() + "> " + *unfit + ".";
          return false;
        }
      }
      return true;
    }
  } walker;
  document.traverse(walker);
  return walker.found;
}

}  // namespace

void fault(const std::string& message) { throw SourceFault{message}; }

Status loadXml(pugi::xml_document& document, const std::string& text, const char* rootName,
               const std::string& formatName) {
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
  if (!parsed) {
    return Error{"The file is not XML: " + std::string(parsed.description()) + " at byte " +
                 std::to_string(parsed.offset) + "."};
  }
  const std::string root = document.document_element().name();
  if (root != rootName) {
    return Error{"The root element is " + quoted("<" + root + ">") + ", not <" + rootName + ">: the file is not " +
                 formatName + "."};
  }
  if (const std::string unfit = unfitTextIn(document); !unfit.empty()) return Error{unfit};
  return {};
}

std::string describe(const pugi::xml_node& node) {
  const pugi::xml_attribute id = node.attribute("Id");
  return "<" + std::string(node.name()) + (id ? " Id=" + quoted(id.value()) : std::string()) + ">";
}

std::string quoted(const std::string& value) { return text::quotedValue(value); }

std::string childText(const pugi::xml_node& node, const char* name) { return trimmedText(node.child(name)); }

std::string trimmedText(const pugi::xml_node& node) {
  std::string value = node.text().get();
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!value.empty() && blank(value.back())) value.pop_back();
  std::size_t start = 0;
  while (start < value.size() && blank(value[start])) ++start;
  return value.substr(start);
}

int childNumber(const pugi::xml_node& node, const char* name, int fallback) {
  const std::string value = childText(node, name);
  if (value.empty()) return fallback;
  int number = 0;
  const char* first = value.data() + (value.front() == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(first, value.data() + value.size(), number);
  if (error == std::errc::result_out_of_range)
    fault(describe(node) + ": <" + name + "> holds " + quoted(value) + ", which is too large a number.");
  if (error != std::errc() || end != value.data() + value.size())
    fault(describe(node) + ": <" + name + "> holds " + quoted(value) + ", which is not a whole number.");
  return number;
}

double childDecimal(const pugi::xml_node& node, const char* name, double fallback, double low, double high) {
  const std::string value = childText(node, name);
  if (value.empty()) return fallback;
  double number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number) || number < low ||
      number > high) {
    const auto bound = [](double v) {
      const std::string text = std::to_string(v);
      return text.substr(0, text.find('.'));
    };
    fault(describe(node) + ": <" + name + "> holds " + quoted(value) + ", which is not a number from " + bound(low) +
          " to " + bound(high) + ".");
  }
  return number;
}

}  // namespace tavrel::exchange
