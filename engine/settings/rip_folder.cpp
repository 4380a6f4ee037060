/*
 * Locates the RIP's folder by trying drive letters, reads version markers from its driver and
 * description files by scanning for a fixed text marker, and copies the local description file
 * over the RIP's one when the local version is newer. CollectAfterMarker, ParseVersion and
 * CharAfter turn a file's marker text into a number and single characters. FindRipDrive and
 * MakeFileWritable come before every read of a RIP file. The new-job banner logs the time, the
 * library's date and the driver mode, which it keeps in gDriverMode after clearing two bits.
 */
#include "engine/settings/rip_folder.h"

#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/settings/log.h"
#include "platform/dynamic_library.h"
#include "platform/checked_write.h"
#include "platform/file_attr.h"
#include "platform/paths.h"

// Starts at 0 and keeps its value from one banner to the next. When kqmode.txt is absent or
// unmarked, the previous mode stays, less the bits the banner clears.
uint8_t gDriverMode = 0;

namespace {
// A marker with no end character yields at most this many characters.
constexpr size_t kMaxCollected = 128;

// Finds `marker` in the file and collects the characters after it up to one
// of `ends` (or 128 characters, or the end). False when the file does not
// open; `found` tells whether the marker was there.
bool CollectAfterMarker(const std::string& path, const char* marker, const char* ends, std::string* out,
                        bool* found) {
  // The path is mapped here, so callers pass it in the RIP's drive-letter form.
  std::FILE* f = std::fopen(platform::MapPath(path).c_str(), "rb");
  if (!f) return false;
  *found = false;
  out->clear();
  const size_t len = std::char_traits<char>::length(marker);
  size_t matched = 0;
  int c;
  while ((c = std::fgetc(f)) != EOF) {
    // Match progress counts marker characters seen in a row. A mismatch restarts it at 1 when that
    // character begins the marker, else at 0.
    if (static_cast<char>(c) == marker[matched]) {
      if (++matched == len) {
        *found = true;
        break;
      }
    } else {
      matched = static_cast<char>(c) == marker[0] ? 1 : 0;
    }
  }
  if (*found) {
    // Reading resumes right after the marker. Without a marker `out` stays empty, and the parsers
    // then give their defaults.
    while (out->size() < kMaxCollected && (c = std::fgetc(f)) != EOF) {
      // Any character of `ends` stops the collection and is not kept.
      if (std::char_traits<char>::find(ends, std::char_traits<char>::length(ends), static_cast<char>(c))) break;
      out->push_back(static_cast<char>(c));
    }
  }
  std::fclose(f);
  return true;
}

// Digits before the first '.', and the character after it.
void ParseVersion(const std::string& text, int* version, char* ext) {
  int v = 0;
  size_t i = 0;
  // Non-digits before the dot are skipped, and digits stop adding once the value reaches
  // 100000000. Example: "1234.b#M@Y" gives 1234 and ext 'b'; text with no dot gives ext 0.
  for (; i < text.size() && text[i] != '.'; ++i)
    if (text[i] >= '0' && text[i] <= '9' && v < 100000000) v = v * 10 + (text[i] - '0');
  *version = v;
  *ext = i + 1 < text.size() ? text[i + 1] : 0;
}

char CharAfter(const std::string& text, char mark, char fallback) {
  size_t at = text.find(mark);
  // The fallback also covers a mark that is the last character. With "1234.b#M@Y", '#' gives 'M'
  // and '@' gives 'Y'.
  return at != std::string::npos && at + 1 < text.size() ? text[at + 1] : fallback;
}

// The result is ignored; callers start from a zeroed tm.
bool LocalTime(std::tm* out, std::time_t t) { return ::localtime_r(&t, out) != nullptr; }
}  // namespace

int FindRipDrive(std::string* path) {
  if (!path || path->empty()) return 0;
  const char original = (*path)[0];
  // Only the first character changes: a template "x:\folder" is tried as "a:\folder", "b:\folder"
  // and so on, in order.
  for (char d = 'a'; d <= 'z'; ++d) {
    (*path)[0] = d;
    const std::string mapped = platform::MapPath(*path);
    struct stat st {};
    if (::stat(mapped.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    // The search for the last '/' starts before the final character, so a trailing slash is
    // ignored. For "/m/.rip/" the slash before ".rip" is found, and the folder counts as hidden.
    size_t slash = mapped.find_last_of('/', mapped.size() > 1 ? mapped.size() - 2 : 0);
    const bool hidden = slash != std::string::npos && slash + 1 < mapped.size() && mapped[slash + 1] == '.';
    // The first visible folder that access(W_OK) accepts wins.
    if (!hidden && ::access(mapped.c_str(), W_OK) == 0) return 1;
  }
  (*path)[0] = original;
  // The caller's original first character was restored above.
  return 0;
}

int MakeFileWritable(const std::string& path) {
  LogPrintf("file:%s\n", path);
  const std::string mapped = platform::MapPath(path);
  // Only Writable gives 1. Absence and every other outcome give -1, and only absence is logged.
  switch (platform::MakeWritableOrDelete(mapped)) {
    case platform::WritableResult::Writable:
      return 1;
    case platform::WritableResult::Absent:
      LogPrintf("Not exist\n");
      return -1;
    default:
      return -1;
  }
}

int ReadDriverVersion(const std::string& path, int* version, char* ext, char* rip, char* dev) {
  std::string text;
  bool found = false;
  // Collection stops at '*', carriage return or line feed.
  if (!CollectAfterMarker(path, "OmbreviaPrinterDLLVersion:", "*\r\n", &text, &found)) {
    LogPrintf("Open %s fail\n", path);
    return -1;
  }
  ParseVersion(text, version, ext);
  *rip = CharAfter(text, '#', 'P');
  *dev = CharAfter(text, '@', 'N');
  return 1;
}

int GetDriverFileVersion(const std::string& pathTemplate, const std::string& relative, std::string* fullPath,
                         int* version, char* ext, char* rip, char* dev) {
  std::string drive = pathTemplate;
  // Each stage has its own code: -1 no drive, -2 not writable, -3 unreadable.
  if (!FindRipDrive(&drive)) return -1;
  *fullPath = drive + relative;
  LogPrintf("dirname:%s\n", *fullPath);
  if (MakeFileWritable(*fullPath) != 1) return -2;
  if (ReadDriverVersion(*fullPath, version, ext, rip, dev) != 1) return -3;
  LogPrintf("Dll file version:%d extversion:%c rip:%c dev:%c\n", *version, *ext, *rip, *dev);
  return 1;
}

int ReadResVersion(const std::string& path, int* version, char* ext) {
  std::string text;
  bool found = false;
  // The value ends at a closing quote or '?': version="3.c" gives 3 and 'c'.
  if (!CollectAfterMarker(path, "version=\"", "\"?", &text, &found)) return -1;
  ParseVersion(text, version, ext);
  return 1;
}

int CheckResVersion(const std::string& pathTemplate, const std::string& relative, std::string* localPath,
                    int* localVersion, char* localExt, std::string* ripPath, int* ripVersion, char* ripExt) {
  std::string drive = pathTemplate;
  if (!FindRipDrive(&drive)) return -1;
  *ripPath = drive + relative;
  LogPrintf("res dirname:%s\n", *ripPath);
  if (MakeFileWritable(*ripPath) != 1) return -2;
  if (ReadResVersion(*ripPath, ripVersion, ripExt) != 1) return -3;
  LogPrintf("Res file version:%d extversion:%c\n", *ripVersion, *ripExt);
  *localPath = std::string(".") + kLocalDescriptionFile;
  // The local file is read from the working folder as "." plus the description name.
  if (ReadResVersion(*localPath, localVersion, localExt) != 1) return -4;
  LogPrintf("Locate res version:%d extversion:%c\n", *localVersion, *localExt);
  // Newer means a higher version, or the same version with a larger ext compared unsigned. Local
  // 12.b against RIP 12.a gives 1; equal values give 0.
  const bool newer = *localVersion > *ripVersion ||
                     (*localVersion == *ripVersion && static_cast<unsigned char>(*localExt) >
                                                          static_cast<unsigned char>(*ripExt));
  return newer ? 1 : 0;
}

int UpdateRipDriverDescription(const std::string& pathTemplate) {
  std::string localPath, ripPath;
  int localVersion = 0, ripVersion = 0;
  char localExt = 0, ripExt = 0;
  int r = CheckResVersion(pathTemplate, kRipDescriptionFile, &localPath, &localVersion, &localExt, &ripPath,
                          &ripVersion, &ripExt);
  // 0 (the RIP copy is as new or newer) and every negative code pass through without a copy.
  if (r <= 0) return r;
  return CopyFileBytes(localPath, ripPath);
}

int CopyFileBytes(const std::string& source, const std::string& destination) {
  const std::string from = platform::MapPath(source);
  // The destination is opened before the source, so an uncreatable destination reports -5 even
  // when the source is missing too.
  platform::CheckedFileWriter out(platform::MapPath(destination));
  if (!out.ok()) {
    LogPrintf("open:%s fail\n", destination);
    return -5;
  }
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) return -6;  // the writer drops its temporary file
  char buffer[4096];
  int result = 1;
  size_t n;
  // The loop stops at the first failed write. A short read ends it, and ferror then separates a
  // read error from the end of the file.
  while (result == 1 && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
    if (!out.Write(buffer, n)) result = -7;
  if (result == 1 && std::ferror(in)) result = -6;
  std::fclose(in);
  if (result == 1 && !out.Commit()) result = -7;
  return result;
}

bool loadRipInstallPath(std::string* folder, std::string* error) {
  *folder = "NULL";
  // The folder was set to "NULL" before any step that can fail, so every failure leaves it so.
  error->clear();
  // The library is loaded on each call and freed on every path once it opened.
  platform::LibraryHandle lib = platform::LoadLibrary(kRipExtensionLibrary);
  if (!lib) {
    char text[160];
    std::snprintf(text, sizeof text, "DLL %s Load fail\n", kRipExtensionLibrary);
    *error = text;
    return false;
  }
  using GetMtRipPathFn = const char* (*)();
  // A missing symbol and a null result from the call both fail.
  auto getPath = reinterpret_cast<GetMtRipPathFn>(platform::GetProcAddress(lib, "GetMtRipPath"));
  if (!getPath) {
    *error = "function SetSwathOverlapHeight() load fail\n";
    platform::FreeLibrary(lib);
    return false;
  }
  const char* path = getPath();
  if (!path) {
    *error = "can not fain maintop path!";
    platform::FreeLibrary(lib);
    return false;
  }
  *folder = path;  // copied before the library goes
  platform::FreeLibrary(lib);
  return true;
}

void logNewJobBanner() {
  std::tm now{};
  // The same time line goes to the log and to the error hook.
  LocalTime(&now, std::time(nullptr));
  LogPrintf("NewJob * %d.%d.%d %d:%d:%d\n", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour,
            now.tm_min, now.tm_sec);
  LogErrorHook("NewJob * %d.%d.%d %d:%d:%d\n", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour,
               now.tm_min, now.tm_sec);

  std::string folder, error;
  // Without the install folder, neither the library date nor the driver mode is read.
  if (!loadRipInstallPath(&folder, &error)) {
    LogPrintf("Dll time??%s\n", error);
  } else {
    const std::string dll = folder + "\\kvdl.dll";
    struct stat st {};
    // The date printed is the modification time of kvdl.dll in the install folder.
    if (::stat(platform::MapPath(dll).c_str(), &st) == 0) {
      std::tm w{};
      LocalTime(&w, st.st_mtime);
      // The log's formatter has no widths: the version is formatted here.
      char version[16];
      std::snprintf(version, sizeof version, "%d.%02d", 1, 62);
      LogPrintf("DLL(%s)Version:%s, DATE??%d.%d.%d %d:%d\n", dll, version, w.tm_year + 1900, w.tm_mon + 1,
                w.tm_mday, w.tm_hour, w.tm_min);
      const std::string modeFile = platform::MapPath(folder + "\\kqmode.txt");
      if (std::FILE* f = std::fopen(modeFile.c_str(), "rb")) {
        uint8_t bytes[3] = {0, 0, 0};
        // The mode is taken only from a file of at least two bytes whose first byte is 0xFF; the
        // second byte is then the mode.
        if (std::fread(bytes, 1, 3, f) >= 2 && bytes[0] == 0xFF) gDriverMode = bytes[1];
        std::fclose(f);
      }
      char mode[8];
      // Two upper-case hex digits: mode 10 prints as 0A.
      std::snprintf(mode, sizeof mode, "%02X", gDriverMode);
      LogPrintf("driver mode: 0X%s\n", mode);
    } else {
      LogPrintf("DLL(%s,%s)not exsit\n", folder, dll);
    }
  }
  LogPrintf("slefpass:SLFE_PASS_PROCESS\n");
  // These two clears run on every banner, whatever was read: 0x0F ends as 0x0A.
  gDriverMode = static_cast<uint8_t>(gDriverMode & ~0x04);
  LogPrintf("debugmode: ! DLL_FOR_MAIN_TOP\n");
  gDriverMode = static_cast<uint8_t>(gDriverMode & ~0x01);
  LogPrintf(": MINI_STEP_ADJUST_DEBUG\n");
  LogPrintf(": AUTO_MARGE_PRINT_ENABLE\n");
  char mode[8];
  std::snprintf(mode, sizeof mode, "%02X", gDriverMode);
  LogPrintf("driver mode(setup): 0X%s\n", mode);
}

// The four arguments are ignored.
int RipFolderReserved1(void*, void*, void*, void*) { return 1; }
int RipFolderReserved2(void*, void*, void*, void*) { return 1; }
int RipFolderReserved3(void*, void*, void*, void*) { return 1; }
