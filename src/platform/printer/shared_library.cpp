/*
 * Opens a shared library with dlopen the first time it is needed and resolves functions with
 * dlsym, keeping a readable reason when either step fails. A process-wide map can swap a library's
 * file name before it is opened.
 */
#include "platform/printer/shared_library.h"

#include <dlfcn.h>

#include <map>
#include <utility>

namespace {
std::map<std::string, std::string>& Replacements() {
  static std::map<std::string, std::string> replacements;
  return replacements;
}
}  // namespace

void ReplaceLibraryFileName(const std::string& fileName, const std::string& replacement) {
  // An empty replacement, or one equal to the name itself, removes the entry, so LibraryFileName
  // returns the name unchanged again.
  if (replacement.empty() || replacement == fileName) {
    Replacements().erase(fileName);
  } else {
    Replacements()[fileName] = replacement;
  }
}

std::string LibraryFileName(const std::string& fileName) {
  const auto found = Replacements().find(fileName);
  return found == Replacements().end() ? fileName : found->second;
}

SharedLibrary::SharedLibrary(std::string fileName) : fileName_(std::move(fileName)) {}

bool SharedLibrary::Open() {
  // A failed open leaves handle_ null, so the next call tries again.
  if (handle_ != nullptr) return true;
  const std::string name = LibraryFileName(fileName_);
  // RTLD_LOCAL: the program never sees these symbols except through Find.
  handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    problem_ = reason != nullptr ? reason : name + ": cannot be loaded";
    return false;
  }
  problem_.clear();
  return true;
}

void* SharedLibrary::Lookup(const char* symbol) {
  if (!Open()) return nullptr;
  // Clears any earlier dlerror so that it cannot be mistaken for the result of this lookup.
  dlerror();
  void* address = dlsym(handle_, symbol);
  // A null address is treated as a missing symbol; Open has already succeeded here.
  if (address == nullptr) {
    problem_ = LibraryFileName(fileName_) + ": has no " + symbol;
  }
  return address;
}
