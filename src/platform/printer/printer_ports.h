// The printer port that the settings choose: a virtual PDF printer, a device
// or file, or a CUPS queue.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/output_printer.h"
#include "platform/settings.h"
#include "records/machine.h"

// baseDirectory: where relative folders and paths of the settings start.
std::unique_ptr<OutputPrinter> MakePrinterPort(const Settings& settings,
                                               const std::string& baseDirectory, Clock& clock);

// The printer that the settings name as they are read at each job of the
// screens: a job after KALVOR2.INI named another printer, paper or bars goes
// to that one. The files made and the troubles are those of every port of
// the run, in order.
class SettingsPrinter : public OutputPrinter {
 public:
  // Makes the port of the settings; throws as MakePrinterPort.
  SettingsPrinter(const Settings& settings, std::string baseDirectory, Clock& clock);

  // Between jobs: the port of these settings from now on, made anew only
  // when they name another printer, paper or bars than the one in use;
  // throws as MakePrinterPort, keeping the port in use.
  void Use(const Settings& settings);

  void BeginJob() override { current_->BeginJob(); }
  void Send(std::string_view bytes) override { current_->Send(bytes); }
  void EndJob() override { current_->EndJob(); }
  void NoteJob(std::string_view note) override { current_->NoteJob(note); }
  void NameJob(std::string_view stem) override { current_->NameJob(stem); }
  void CancelJob() override { current_->CancelJob(); }
  PageCanvas* Canvas() override { return current_->Canvas(); }
  std::string LastJobFile() const override { return current_->LastJobFile(); }
  std::vector<std::string> FilesMade() const override;
  std::vector<std::string> Troubles() const override;
  void EndCutShort() override { current_->EndCutShort(); }

 private:
  std::string baseDirectory_;
  Clock& clock_;
  Settings settings_;
  // Every port of the run: a port given up still names the files it made.
  std::vector<std::unique_ptr<OutputPrinter>> ports_;
  OutputPrinter* current_ = nullptr;
};
