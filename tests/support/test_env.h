// What every test gets: a fresh temporary system root and working folder,
// and a hook that records the engine's message boxes.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace testenv {

struct Message {
  std::string text;
  std::string caption;
};

// The current test's temporary folder (also the working folder and
// LUMORA_SYSTEM_ROOT).
const std::string& TempDir();

// Message boxes shown since the test started, in order.
std::vector<Message> Messages();
void ClearMessages();

// Reads a whole file (empty when missing).
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace testenv
