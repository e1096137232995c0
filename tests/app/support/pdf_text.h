// The text layer of a PDF the program wrote, as poppler's pdftotext reads it.
#pragma once

#include <QString>
#include <cstdio>
#include <string>

namespace tavrel::testing {

inline std::string pdfText(const QString& file) {
  const std::string command = "pdftotext -layout '" + file.toStdString() + "' -";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

}  // namespace tavrel::testing
