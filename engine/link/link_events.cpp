/*
 * Signal briefly takes the lock before notifying, so no waiter mid-check misses it.
 */
#include "engine/link/link_events.h"

void LinkEvent::Signal() {
  { std::lock_guard<std::mutex> lock(mu_); }
  cv_.notify_all();
}

LinkEvent& TxWorkEvent() {
  static LinkEvent event;
  return event;
}

LinkEvent& TxOutcomeEvent() {
  static LinkEvent event;
  return event;
}
