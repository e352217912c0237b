// A printer device (a parallel or USB printer port) or a file standing in
// for one: the bytes of the stream exactly as they come.
#pragma once

#include <string>

#include "platform/printer/output_printer.h"

class DevicePrinter : public OutputPrinter {
 public:
  // stallSeconds: how long a device may take no byte at all before the write
  // counts as timed out (code 24).
  explicit DevicePrinter(std::string path, double stallSeconds = 30.0);
  ~DevicePrinter() override;
  DevicePrinter(const DevicePrinter&) = delete;
  DevicePrinter& operator=(const DevicePrinter&) = delete;

  // Opens the device, so that one that cannot be opened says so before the
  // first page.
  void BeginJob() override;
  void Send(std::string_view bytes) override;
  void EndJob() override;

 private:
  void Open();
  void Close();
  [[noreturn]] void Fail(const char* what, int error);

  std::string path_;
  double stallSeconds_;
  int fd_ = -1;
  bool waits_ = false;  // a device or pipe, whose writes may stall
  bool inJob_ = false;
};
