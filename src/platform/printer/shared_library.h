// Libraries that only printing needs (CUPS, cairo and the font libraries)
// are opened when a job first needs them, not at start: an untouched run
// then maps none of them, and a machine without them still runs everything
// but that printer.
#pragma once

#include <string>

class SharedLibrary {
 public:
  // fileName: the library's soname, e.g. "libcups.so.2".
  explicit SharedLibrary(std::string fileName);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Opens the library on the first call; false (with Problem() saying why)
  // when it is not there. The library then stays open for the whole run.
  bool Open();

  // Looks up a function; false (with Problem() saying why) when missing.
  template <class Function>
  bool Find(const char* symbol, Function*& function) {
    void* address = Lookup(symbol);
    function = reinterpret_cast<Function*>(address);
    return address != nullptr;
  }

  // "libcups.so.2: cannot open shared object file: ..." or empty.
  const std::string& Problem() const { return problem_; }
  const std::string& FileName() const { return fileName_; }

 private:
  void* Lookup(const char* symbol);

  std::string fileName_;
  void* handle_ = nullptr;
  std::string problem_;
};

// Where the tests put a library that does not exist in place of a real one,
// to see a machine without it. Takes effect for libraries opened later.
void ReplaceLibraryFileName(const std::string& fileName, const std::string& replacement);
std::string LibraryFileName(const std::string& fileName);
