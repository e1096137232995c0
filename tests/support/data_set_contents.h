// Every row of every table of a data set, in rowid order, as text: two data sets are equal when
// these are. A table file that cannot be read is named in the text, so it never passes for an
// empty one.
#pragma once

#include <filesystem>
#include <string>

namespace tavrel::testing {

std::string dataSetContents(const std::filesystem::path& dataFolder);

}  // namespace tavrel::testing
