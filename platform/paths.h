// Where the printer software's Windows paths live on this system.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// The folder that stands for the drive of a "c:\..." path: LUMORA_SYSTEM_ROOT
// when set, else $XDG_DATA_HOME/lumora, else ~/.local/share/lumora.
std::string SystemRoot();

// Maps a Windows-style path to a path on this system. A path that
// starts with a drive letter (either case) lands under SystemRoot(); every
// backslash becomes a slash; relative paths stay relative to the working folder.
std::string MapPath(std::string_view designPath);

// Creates a folder and its parents (the Windows "hidden folder" is an
// ordinary one here). True when the folder exists afterwards.
bool EnsureDir(const std::string& path);

// The folder part of a path ("." when it has none).
std::string DirName(const std::string& path);

bool FileExists(const std::string& path);

}  // namespace platform
