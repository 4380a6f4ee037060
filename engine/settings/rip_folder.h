// Routines that look into the RIP's folder: the version markers of its
// output-driver and description files, the copy of a newer description file
// into it, its installation folder through the RIP's extension library
// ("mtexst.dll", here libmtexst.so) and the new-job banner with the date of
// its "kvdl.dll" and the driver mode from "kqmode.txt". Paths are written as
// the RIP has them (a drive letter first) and mapped to this system.
#pragma once
#include <cstdint>
#include <string>

constexpr const char* kRipExtensionLibrary = "mtexst.dll";
constexpr const char* kRipDescriptionFile = "\\OutputDrivers\\AmOmbreviaDes.xml";
constexpr const char* kLocalDescriptionFile = "\\AmOmbreviaDes.xml";

// The driver mode the banner updates (from kqmode.txt).
extern uint8_t gDriverMode;

// Sets path[0] to the first drive letter a..z whose path is a plain folder
// (a directory we may write, not hidden): 1; 0 when none is (path unchanged).
int FindRipDrive(std::string* path);
// 1 when the file exists and is writable or was made so; -1 when missing
// or when it could not be made writable (it is then deleted).
int MakeFileWritable(const std::string& path);
// "OmbreviaPrinterDLLVersion:<digits>.<ext>[#<rip>][@<dev>]" ended by '*' or
// a line end. 1 (version 0, ext 0, rip 'P', dev 'N' without a marker); -1
// when the file cannot be opened.
int ReadDriverVersion(const std::string& path, int* version, char* ext, char* rip, char* dev);
int GetDriverFileVersion(const std::string& pathTemplate, const std::string& relative, std::string* fullPath,
                         int* version, char* ext, char* rip, char* dev);
// version="<digits>.<ext>" ended by '"' or '?'. 1 (version 0 without a
// marker); -1 when the file cannot be opened.
int ReadResVersion(const std::string& path, int* version, char* ext);
// 1 local description file newer than the RIP's, 0 not; -1 no drive, -2 RIP
// file not writable, -3 not readable, -4 no local file.
int CheckResVersion(const std::string& pathTemplate, const std::string& relative, std::string* localPath,
                    int* localVersion, char* localExt, std::string* ripPath, int* ripVersion, char* ripExt);
int UpdateRipDriverDescription(const std::string& pathTemplate);
// 1 copied; -5 destination not creatable; -6 source not readable; -7 a
// write failed. The copy replaces the destination only when complete.
int CopyFileBytes(const std::string& source, const std::string& destination);
// The RIP's installation folder from its extension library. False with the
// reason in `error` (the folder is then "NULL").
bool loadRipInstallPath(std::string* folder, std::string* error);
void logNewJobBanner();

// Reserved entry points of the group: do nothing and return 1.
int RipFolderReserved1(void*, void*, void*, void*);
int RipFolderReserved2(void*, void*, void*, void*);
int RipFolderReserved3(void*, void*, void*, void*);
