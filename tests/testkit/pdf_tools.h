// The PDF tests read what the virtual printer made with poppler's tools
// (pdftotext, pdfinfo, pdffonts, pdftoppm). scripts/test installs them, so a machine
// without them is a broken set-up: every test that needs one fails, saying
// which tool is missing, rather than passing or skipping unseen.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testkit/test_helpers.h"

// Fails the running test when the tool is not installed.
inline bool RequirePdfTool(const std::string& tool) {
  const bool present = std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
  if (!present) {
    ADD_FAILURE() << tool << " is missing: install poppler-utils (scripts/test installs it)";
  }
  return present;
}

// The output of a poppler command line ("pdftotext -layout FILE -"), after
// making sure that its tool is there.
inline std::string PdfCommand(const std::string& command) {
  RequirePdfTool(command.substr(0, command.find(' ')));
  return CommandOutput(command);
}
