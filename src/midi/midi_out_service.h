// What the program needs of the system's MIDI output: the multimedia calls' contract.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vamplet {

// How a call to the MIDI output went.
enum class MidiResult : uint8_t {
  Ok,
  BadDeviceId,  // no device has that id
  NotEnabled,   // the device is switched off
  DeviceInUse,  // another program holds the device
  BadHandle,    // the port is not open
  NoDriver,     // the system has no MIDI driver or sound font for it
  OutOfMemory,
  StillPlaying,  // the device is busy with an earlier message
  NoMapper,      // there is no output for the clicks
  NotReady,      // the device or its driver does not answer
  NoDevice,      // the device has gone
  BadMessage,    // the bytes are no MIDI message
};

// The device id that opens the mapper: the output for the count-in and fill clicks.
constexpr int32_t MIDI_MAPPER = -1;
// A due time long past: a back end that schedules sends the message at once, in its next
// cycle, behind what was sent before it (a performance that follows the keyboard's clock).
constexpr double kSendAtOnce = -std::numeric_limits<double>::infinity();
// The handle value of a port that is not open.
constexpr int32_t kClosedHandle = -1;

class MidiOutService {
 public:
  virtual ~MidiOutService() = default;
  virtual uint32_t GetNumDevs() = 0;
  // Stores the device's product name (UTF-8).
  virtual MidiResult GetDevCaps(uint32_t deviceId, std::string& productName) = 0;
  // Opens a device id 0..count-1, or MIDI_MAPPER; stores a handle on success.
  virtual MidiResult Open(int32_t deviceId, int32_t& handle) = 0;
  virtual MidiResult ShortMsg(int32_t handle, uint32_t message) = 0;
  // Sends `message` to sound at `dueMs`, milliseconds of the monotonic clock
  // (std::chrono::steady_clock, CLOCK_MONOTONIC). A back end that can schedule places it at
  // that instant plus its fixed latency; the others send it at once.
  virtual MidiResult ShortMsgAt(int32_t handle, uint32_t message, double dueMs) {
    (void)dueMs;
    return ShortMsg(handle, message);
  }
  // Sends one whole system exclusive message (F0 ... F7) the same way. A device that cannot
  // carry it (the built-in synthesizer) ignores it and answers success.
  virtual MidiResult LongMsgAt(int32_t handle, const std::vector<uint8_t>& bytes, double dueMs) {
    (void)handle, (void)bytes, (void)dueMs;
    return MidiResult::Ok;
  }
  virtual MidiResult Close(int32_t handle) = 0;
  // One sentence in plain words saying which device failed to open with `code` and why;
  // empty when the service cannot say more than the code does.
  virtual std::string DescribeOpenFailure(int32_t deviceId, MidiResult result) {
    (void)deviceId, (void)result;
    return {};
  }
};

}  // namespace vamplet
