// The user-interface language stored in .\language.ini, section [Config],
// key Language: 0 simplified Chinese, 1 English, 2 Hong Kong Chinese;
// anything else (or nothing) reads as 3, unset. The language in force for
// the run is the engine's g_language, set once at start-up.
#pragma once

int GetLanguageSetting();
// Makes sure the working folder exists, then writes the value as it is
// (no range check). Failures are not reported.
void SetLanguageSetting(int language);
// Creates the folder when it is missing; an existing folder is left as it is.
void MakeFolderHidden(const char* path);
