// The seams through which the program reaches the outside world, held in a
// Machine with what every job shares (the abort flag, the job settings).
// Everything but platform/ talks to the PC only through a Machine, so that
// the tests can hand in the in-memory devices of tests/testkit/ and the
// command line its unattended keyboard and display (cli/headless.h). What
// main.cpp puts behind each seam for this machine:
//   Keyboard, Display          the ncursesw terminal (platform/terminal/)
//   Clock, RandomSource        platform/system_clock.h, platform/system_random.h
//   Disk, DiskFile, FileLock   files in the current folder and the drive
//                              places, locked with flock (platform/posix_disk.h)
//   PrinterPort                the port KALVOR2.INI names, made anew when the
//                              file names another: PDF files, a device or a
//                              CUPS queue (platform/printer/printer_ports.h)
//   PageCanvas                 handed out by the PDF and CUPS ports, recorded
//                              and written with cairo at the job's end
//                              (records/page_canvas.h, platform/printer/pdf_document.h)
//   readJobSettings            KALVOR2.INI read again at each job (platform/settings.h)
// A seam reports a fault by throwing Failure{code} (records/failure.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "records/failure.h"
#include "records/job_settings.h"
#include "records/page_canvas.h"

class TextScreen;

// The keyboard. Key texts are one character, or the zero character followed
// by the PC scan code for an extended key (see screen/keys.h).
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Returns the next key, or an empty text when none came within a wait (on
  // the real terminal: until the minute of the wall clock turns, so that a
  // clock read after each return keeps up without waking in between).
  virtual std::string ReadKey() = 0;
  // Blocks for one character; an extended key arrives over two calls.
  virtual std::string WaitKey() = 0;
};

// Shows the in-memory screen. The keyboard already presents before it waits;
// screens call this only where they pause or work without reading keys.
class Display {
 public:
  virtual ~Display() = default;
  virtual void Present() = 0;

  // Two ways to tell the user something; each display takes one and ignores
  // the other, so shared code may call both.
  //
  // Notice(line): for a display WITHOUT a screen. A line about what the
  // program waits for or has to do without; the command line writes it to
  // standard error. The terminal ignores it: its screens draw such lines on
  // row 25 themselves, as part of their own flow.
  //
  // ShowNotice(text, seconds): for the terminal's screen only. A line of news
  // (code page 437, at most 80 characters) laid over row 25 from the next
  // time the screen is shown, for `seconds` or until the next key, whichever
  // comes first; the key then acts as always. The screen's grid keeps its
  // own row throughout. The command line ignores it.
  virtual void Notice(std::string_view /*line*/) {}
  virtual void ShowNotice(std::string_view /*text*/, double /*seconds*/) {}
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string DateText() = 0;         // "mm-dd-yyyy"
  virtual std::string TimeText() = 0;         // "hh:mm:ss", 24-hour
  virtual double SecondsSinceMidnight() = 0;  // with its fraction
  virtual void Sleep(double seconds) = 0;
};

// A uniform source of fractions 0 <= r < 1.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(std::uint64_t seed) = 0;
  virtual double Next() = 0;
};

// kWrite makes a new file afresh: whatever stands at the name (a file, a
// link) is removed first and the file is created exclusively, never through
// a link, so that a file later renamed into place is one the program made.
enum class FileMode { kRead, kWrite, kAppend };

// One open file. Every operation throws Failure{code} when it fails.
class DiskFile {
 public:
  virtual ~DiskFile() = default;
  virtual bool AtEnd() = 0;
  // The next line without its CR LF (or lone LF); the last line of a file may
  // lack a line end. A CR that no LF follows is part of the line.
  virtual std::string ReadLine() = 0;
  virtual void Write(std::string_view bytes) = 0;
  // Byte offset of the next read, from 0, and a way back to it.
  virtual std::int64_t Position() = 0;
  virtual void Seek(std::int64_t position) = 0;
  // The length of the file in bytes, and a way to cut it back to a length
  // (the next write then goes to its end), so that a write cut short can be
  // taken back.
  virtual std::int64_t Size() = 0;
  virtual void Truncate(std::int64_t size) = 0;
  // Pushes what was written to the disk itself.
  virtual void Sync() = 0;
  virtual void Close() = 0;
};

// An advisory lock on a file, held by this program until the object goes;
// the system drops it by itself when the program dies.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

enum class LockMode { kShared, kExclusive };

// How one try for a lock went: taken (the lock is set), held by another
// program, or not to be had on this file system. A file system that refuses
// locks is reported once per file; later tries on it count as taken, with no
// lock set, and the program goes on as it would without locks.
enum class LockTry { kTaken, kBusy, kRefused };

// Where a new version of a file is written and what it replaces: the file
// itself, followed through symbolic links, and a scratch name beside it.
struct ReplacePlace {
  std::string target;
  std::string scratch;
};

// Files by bare name in the current directory, or "X:NAME" on drive X (A-H).
class Disk {
 public:
  virtual ~Disk() = default;
  virtual std::unique_ptr<DiskFile> Open(const std::string& name, FileMode mode) = 0;
  virtual bool Exists(const std::string& name) = 0;
  virtual void Remove(const std::string& name) = 0;
  // Replaces `to` atomically when it exists, giving the new file the old
  // one's mode (and owner, where that is permitted), then makes the change
  // durable.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // Tries once, without waiting, to lock the file of the name, through a
  // lock file beside it (beside the file it leads to when it is a link): a
  // lock on the file itself would be lost with the file when a new version
  // is renamed over it. A program may take the lock of one file again while
  // it holds it, except exclusive over its own shared lock.
  virtual LockTry TryLock(const std::string& name, LockMode mode,
                          std::unique_ptr<FileLock>& lock) = 0;
  // Where a new version of `name` goes: when it is a symbolic link, the file
  // it leads to is replaced, with the scratch file beside that file.
  virtual ReplacePlace PlaceForReplacing(const std::string& name, const std::string& scratch) = 0;
};

// The printer. A job is the bytes of one printing operation; bytes sent
// outside a job are control codes on their own. Every call throws
// Failure{code} when the printer fails.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual void BeginJob() = 0;
  virtual void Send(std::string_view bytes) = 0;
  virtual void EndJob() = 0;
  // A line about the job in progress that the printer may keep with it (the
  // PDF printer and a CUPS queue's PDF carry it in the document's
  // information); paper printers have nowhere to put it.
  virtual void NoteJob(std::string_view /*note*/) {}
  // What the job in progress is called, in ASCII letters, digits, "-" and
  // "_" (JobFileStem): a printer that makes a file of the job names it so;
  // a job that says nothing keeps the printer's own name.
  virtual void NameJob(std::string_view /*stem*/) {}
  // Drops the job in progress without finishing it: a virtual printer then
  // leaves no file of it. What already reached a paper printer stays there.
  virtual void CancelJob() {}
  // The sheets of the job in progress, for a job typeset rather than sent as
  // bytes; none for a printer that takes only its own bytes (a device, a raw
  // queue). A job draws on the canvas or sends bytes, never both.
  virtual PageCanvas* Canvas() { return nullptr; }
  // Where the last job went when it became a file (the PDF printer); empty
  // for paper.
  virtual std::string LastJobFile() const { return {}; }
};

// What the abort flag can say. The last two come only from the utility set's
// dialogs.
enum class AbortState : std::int16_t {
  kNone,          // no step was given up
  kAbandoned,     // the user gave the step up
  kFileNotFound,  // the file to read is not there
  kOntoItself,    // a file was to be written onto itself
};

struct Machine {
  TextScreen& screen;
  Keyboard& keyboard;
  Display& display;
  Clock& clock;
  RandomSource& random;
  Disk& disk;
  PrinterPort& printer;
  // Why the last step was given up, if it was.
  AbortState AbortFlag = AbortState::kNone;
  // The defaults of every print job, from KALVOR2.INI.
  JobSettings jobSettings{};
  // Reads the settings again at the start of a job of the screens, so that
  // KALVOR2.INI edited while they run takes effect at the next job: returns
  // the job settings (the printer it names is in use from then on), or
  // throws std::runtime_error with one line saying why it cannot be read.
  // Empty: jobSettings holds for every job.
  std::function<JobSettings()> readJobSettings{};
  // Nobody is at the keyboard (a job of the command line): a failure in a
  // guarded step ends the job, thrown on as the Failure itself, instead of
  // showing a dialog that nobody could answer.
  bool unattended = false;

  // Shows the screen, then waits.
  void Pause(double seconds) {
    display.Present();
    clock.Sleep(seconds);
  }
};
