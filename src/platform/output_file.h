// The files this program writes and the rules they all keep: a file is
// replaced only when it is a regular file (a link to one stays a link, its
// file replaced), a FIFO or a device is written into as it is, a new file
// takes the umask and a replaced one keeps its mode; the new version is made
// under a scratch name beside the file, and a scratch file is removed when
// its step fails or a signal ends the program, and only while it is still
// the file this program made.
#pragma once

#include <signal.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// ---- Scratch files ----

// Removes every scratch file still noted when SIGTERM, SIGINT or SIGHUP ends
// the program (the command line, which has no terminal to restore), then
// ends it by that signal.
void RemoveScratchFilesOnSignals();
// A file this program has just made as scratch (a new version under a
// temporary name): a signal removes it, and so does Remove or the end of the
// object, as long as the name still leads to the very file made, never to
// one another program has put there since. Keep once it has its final name.
// Notes past the first few dozen at once are not seen by a signal.
class ScratchFile {
 public:
  ScratchFile() = default;
  // fd: the file as made, open.
  ScratchFile(std::string path, int fd);
  ~ScratchFile() { Remove(); }
  ScratchFile(ScratchFile&& other) noexcept;
  ScratchFile& operator=(ScratchFile&& other) noexcept;
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  void Remove();
  void Keep();
  const std::string& Path() const { return path_; }
  bool Held() const { return !path_.empty(); }

 private:
  std::string path_;
  unsigned long device_ = 0;
  unsigned long inode_ = 0;
  int slot_ = -1;  // in the table the signal handler reads; -1: not there
  // The file kept open, so that its inode number names no other file while
  // the note lasts, even when the file itself is removed meanwhile.
  int held_ = -1;
};

// A pipe whose reader went away must fail the write (EPIPE), not end the
// program with SIGPIPE: the signal is held back while this object lives and
// a SIGPIPE that a write raised meanwhile is taken away again.
class PipeSignalHeld {
 public:
  PipeSignalHeld();
  ~PipeSignalHeld();
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t previous_{};
  bool wasPending_ = false;
};

// ---- Output at a path of the user's choosing (--output) ----

// A path the program never writes: a folder, a socket, a FIFO nobody reads,
// a descriptor that is not open for writing. Its text says what and why.
class OutputRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OutputFile {
 public:
  // Looks at what stands at path and gets ready to write there:
  // - /dev/stdout, /dev/stderr and /dev/fd/N: the descriptor already open;
  // - a FIFO or a character device: written into as it is;
  // - a regular file, or a link to one: replaced (the link kept) when
  //   replace is set, else nullptr; the new version is made beside the file;
  // - nothing: a new file.
  // Throws OutputRefused for anything else, and std::runtime_error naming
  // the path and the system's reason when it cannot be written.
  static std::unique_ptr<OutputFile> Open(const std::string& path, bool replace);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Throws std::runtime_error naming the path and the system's reason.
  void Write(std::string_view bytes);
  // Puts a new version in place, pushed to the disk, with the mode of the
  // file it replaces or the umask's; a stream is only flushed. Throws as
  // Write, and for a new file that another program made at the path
  // meanwhile (replace not set), "cannot write PATH: File exists".
  void Finish();
  // Whether a file was made or replaced at the path (a stream was not): a
  // command names only such a file.
  bool MakesFile() const { return !scratch_.empty(); }
  const std::string& Path() const { return path_; }

 private:
  OutputFile() = default;
  [[noreturn]] void Fail(int error) const;

  std::string path_;     // as the user gave it, for messages
  std::string target_;   // the file replaced or made, links followed
  std::string scratch_;  // the new version while it is written; empty for a stream
  int fd_ = -1;
  bool ownDescriptor_ = true;
  bool replace_ = false;
  bool existed_ = false;
  ScratchFile note_;
};

// How WriteWholeFile went.
enum class WholeFile { kMade, kStreamed, kExists };

// Writes bytes as the file at path through OutputFile: kExists, with nothing
// written, when a file stands there and replace is false. Throws as
// OutputFile does.
WholeFile WriteWholeFile(const std::string& path, std::string_view bytes, bool replace);
