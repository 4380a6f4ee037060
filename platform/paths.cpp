/*
 * Maps Windows-style design paths onto this system: a drive-letter path lands under a root chosen
 * from environment variables, and backslashes become slashes. Helpers create folder chains, split
 * off the folder part and test existence.
 */
#include "platform/paths.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace platform {

std::string SystemRoot() {
  // An empty variable counts as unset, here and below.
  if (const char* root = std::getenv("LUMORA_SYSTEM_ROOT"); root && *root)
    return root;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/lumora";
  const char* home = std::getenv("HOME");
  // Without HOME the root is relative to the working folder.
  return std::string(home && *home ? home : ".") + "/.local/share/lumora";
}

std::string MapPath(std::string_view designPath) {
  std::string rest;
  bool onDrive = false;
  // The letter itself is dropped, so "d:\x" and "c:\x" map to the same place.
  if (designPath.size() >= 2 && designPath[1] == ':' &&
      ((designPath[0] >= 'a' && designPath[0] <= 'z') ||
       (designPath[0] >= 'A' && designPath[0] <= 'Z'))) {
    onDrive = true;
    designPath.remove_prefix(2);
  }
  rest.reserve(designPath.size());
  for (char c : designPath) rest.push_back(c == '\\' ? '/' : c);
  // "logs\a.txt" becomes "logs/a.txt"; "c:\a\b" becomes the root plus "/a/b".
  if (!onDrive) return rest;
  std::string root = SystemRoot();
  // A drive-relative "c:a" gets its slash here, and the root's trailing slashes are removed so
  // they do not double up.
  if (rest.empty() || rest.front() != '/') rest.insert(rest.begin(), '/');
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root + rest;
}

bool EnsureDir(const std::string& path) {
  if (path.empty()) return false;
  std::string partial;
  partial.reserve(path.size());
  for (size_t i = 0; i <= path.size(); ++i) {
    // Creates each prefix ending before a slash, then the whole path: "/a/b" tries "/a", then
    // "/a/b". The check i > 0 skips the leading slash.
    if (i == path.size() || (path[i] == '/' && i > 0)) {
      // An existing entry is not an error; any other mkdir failure ends the walk.
      if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    }
    if (i < path.size()) partial.push_back(path[i]);
  }
  struct stat st {};
  // EEXIST also comes for an ordinary file, so the result must be a folder.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DirName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // A path directly under the root keeps "/"; "a/b/" gives "a/b".
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a dangling link counts as absent.
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace platform
