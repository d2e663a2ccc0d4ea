// Waiting in the real-time tests for what another thread or process does: poll, with a deadline.
#pragma once

#include <chrono>
#include <thread>

namespace vamplet::test {

// Asks `condition` every two milliseconds until it holds or `timeout` has passed; its last
// answer. A test waits on a condition this way, never for a fixed time that a busy machine
// may overrun.
template <typename Condition>
bool PollUntil(Condition condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace vamplet::test
