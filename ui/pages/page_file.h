// The page files: optional JSON files in the working folder that name
// widgets of a page to remove, {"Params":[{"Uid":key,"Visiable":false},...]}.
#pragma once
#include <string>
#include <vector>

inline constexpr const char* kMainPageFile = "json/main_page.json";
inline constexpr const char* kAlignAdvancedPageFile = "json/align_advanced.json";

// Reads one page file and collects, in file order, the keys it marks
// invisible. False, with `hiddenKeys` unchanged, when the file cannot be
// opened or is not JSON (the latter with a debug message).
bool LoadHiddenParams(std::string path, std::vector<std::string>& hiddenKeys);
