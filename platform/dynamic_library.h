// Run-time loading of a library by its Windows name
// ("PrinterSocketDLL\x64\PrinterSocket.dll", "mtexst.dll").
#pragma once
#include <string>
#include <string_view>

namespace platform {

using LibraryHandle = void*;

// The file name a Windows library name stands for here: backslashes become
// slashes and the last component "Name.dll" becomes "libName.so" (the case
// of "Name" kept). A name with a folder stays relative to the working folder
// ("PrinterSocketDLL/x64/libPrinterSocket.so"); a bare name ("libmtexst.so")
// is searched for as the dynamic loader does.
std::string LibraryFileName(std::string_view windowsName);

// Loads the library (dlopen of LibraryFileName; a name with a folder is
// given "./" in front, so it is never searched for elsewhere). nullptr when
// it does not load; LastLibraryError() then says why.
LibraryHandle LoadLibrary(std::string_view windowsName);
// Loads a library by its file name on this system, unchanged.
LibraryHandle LoadLibraryFile(const std::string& fileName);
void* GetProcAddress(LibraryHandle library, const char* name);
void FreeLibrary(LibraryHandle library);
// The loader's text for the last failure of this thread ("" when none).
std::string LastLibraryError();

}  // namespace platform
