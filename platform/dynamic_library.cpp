/*
 * Loads libraries named the Windows way through dlopen and looks up their symbols with dlsym,
 * keeping the loader's last failure text for each thread.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>

namespace platform {
namespace {
thread_local std::string t_lastError;

void NoteError() {
  const char* e = ::dlerror();
  t_lastError = e ? e : "";
}
}  // namespace

std::string LibraryFileName(std::string_view windowsName) {
  std::string path;
  path.reserve(windowsName.size() + 4);
  // For example, "PrinterSocketDLL\x64\PrinterSocket.dll" becomes folder "PrinterSocketDLL/x64/"
  // and file "libPrinterSocket.so". The extension matches in any case, and a name that is only
  // ".dll" is left as it is.
  for (char c : windowsName) path.push_back(c == '\\' ? '/' : c);
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  if (file.size() > 4) {
    std::string ext = file.substr(file.size() - 4);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext == ".dll") file = "lib" + file.substr(0, file.size() - 4) + ".so";
  }
  return folder + file;
}

LibraryHandle LoadLibraryFile(const std::string& fileName) {
  ::dlerror();
  void* h = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) NoteError();
  return h;
}

LibraryHandle LoadLibrary(std::string_view windowsName) {
  std::string file = LibraryFileName(windowsName);
  if (file.find('/') != std::string::npos && file[0] != '/' && file.compare(0, 2, "./") != 0)
    file = "./" + file;
  return LoadLibraryFile(file);
}

void* GetProcAddress(LibraryHandle library, const char* name) {
  if (!library) return nullptr;
  ::dlerror();
  void* p = ::dlsym(library, name);
  if (!p) NoteError();
  return p;
}

void FreeLibrary(LibraryHandle library) {
  if (library) ::dlclose(library);
}

std::string LastLibraryError() { return t_lastError; }

}  // namespace platform
