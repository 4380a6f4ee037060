// Posting numbered messages to a top-level window found by its exact title,
// as the engine's worker threads notify the main window. The engine does not
// know about widgets: by default (headless) no window is ever found and every
// post fails quietly; the desktop program installs a service that looks at
// its top-level widgets (platform/gui), and tests may install their own.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// An opaque window identifier; 0 is "no window".
using WindowHandle = uint64_t;

class WindowMessageService {
 public:
  virtual ~WindowMessageService() = default;
  // The top-level window whose title is exactly `title` (UTF-8), or 0.
  // Must be callable from any thread and must not wait for the GUI thread.
  virtual WindowHandle Find(const std::string& title) = 0;
  // Queues the message for the window; never waits for its handling.
  // False when the window is unknown or gone.
  virtual bool Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

// Installs the service (nullptr restores the headless default). The caller
// keeps ownership; uninstall before destroying it.
void SetWindowMessageService(WindowMessageService* service);

WindowHandle FindWindowByTitle(const std::string& title);
bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
// Find and post in one call.
bool PostWindowMessage(const std::string& title, uint32_t message);

}  // namespace platform
