#include "platform/window_message.h"

#include <mutex>

namespace platform {
namespace {
// Held while the service is used, so uninstalling waits for calls in flight
// (the calls themselves never wait for another thread).
std::mutex g_windowMessageMutex;
WindowMessageService* g_service = nullptr;
}  // namespace

void SetWindowMessageService(WindowMessageService* service) {
  std::lock_guard<std::mutex> guard(g_windowMessageMutex);
  g_service = service;
}

WindowHandle FindWindowByTitle(const std::string& title) {
  std::lock_guard<std::mutex> guard(g_windowMessageMutex);
  return g_service ? g_service->Find(title) : 0;
}

bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  std::lock_guard<std::mutex> guard(g_windowMessageMutex);
  if (!g_service || window == 0) return false;
  return g_service->Post(window, message, wParam, lParam);
}

bool PostWindowMessage(const std::string& title, uint32_t message) {
  std::lock_guard<std::mutex> guard(g_windowMessageMutex);
  if (!g_service) return false;
  WindowHandle w = g_service->Find(title);
  return w != 0 && g_service->Post(w, message, 0, 0);
}

}  // namespace platform
