// Files in a directory of this machine, with the drive letters A to H led to
// the places that the settings give them.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/output_file.h"
#include "records/machine.h"

// The place behind each drive letter A..H; an empty entry has no place.
using DrivePlaces = std::array<std::optional<std::string>, 8>;

class PosixDisk : public Disk {
 public:
  // Bare names are looked up in baseDirectory; relative drive places too.
  PosixDisk(std::string baseDirectory, DrivePlaces places);

  std::unique_ptr<DiskFile> Open(const std::string& name, FileMode mode) override;
  bool Exists(const std::string& name) override;
  void Remove(const std::string& name) override;
  void Rename(const std::string& from, const std::string& to) override;
  LockTry TryLock(const std::string& name, LockMode mode, std::unique_ptr<FileLock>& lock) override;
  ReplacePlace PlaceForReplacing(const std::string& name, const std::string& scratch) override;

  // The file system path of a name; throws Failure{71} for a drive with no
  // place behind it or a place that is not there. A name with a slash in it
  // is a path already (PlaceForReplacing gives such names).
  std::string PathOf(const std::string& name) const;
  // The lock file of a name: ".NAME.lock" beside the file the name leads to.
  std::string LockPathOf(const std::string& name) const;

 private:
  // A scratch file has its final name: it is no longer removed.
  void ForgetScratch(const std::string& path);

  using Identity = std::pair<unsigned long, unsigned long>;  // device, inode
  std::string baseDirectory_;
  DrivePlaces places_;
  // Files open for reading, so that writing one of them is refused (55).
  std::shared_ptr<std::multiset<Identity>> openForReading_;
  // Lock files whose file system refused a lock, already reported once.
  std::set<std::string> lockRefused_;
  // The new versions made (FileMode::kWrite) and not yet put in place.
  std::map<std::string, ScratchFile> scratch_;
};
