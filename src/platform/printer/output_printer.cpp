#include "platform/printer/output_printer.h"

#include <utility>

void OutputPrinter::NoteTrouble(std::string what) {
  // A retried step fails the same way again: say it once.
  if (troubles_.empty() || troubles_.back() != what) troubles_.push_back(std::move(what));
}
