// Hand-overs that Qt orders through its own locks (its post queue, a queued
// call), which ThreadSanitizer cannot see: the sender marks the object it
// hands over before posting it, the receiver before its first use. They do
// nothing in any other build.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define LUMORA_TSAN_HAND_OVER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LUMORA_TSAN_HAND_OVER 1
#endif
#endif

#ifdef LUMORA_TSAN_HAND_OVER
#include <sanitizer/tsan_interface.h>
#endif

namespace platform {

inline void HandOver(const void* object) {
#ifdef LUMORA_TSAN_HAND_OVER
  __tsan_release(const_cast<void*>(object));
#else
  (void)object;
#endif
}

inline void TakeOver(const void* object) {
#ifdef LUMORA_TSAN_HAND_OVER
  __tsan_acquire(const_cast<void*>(object));
#else
  (void)object;
#endif
}

}  // namespace platform
