// A JACK client that plays a keyboard's clock: Start, clocks whose period glides, Stop.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace vamplet::test {

// Every message exact to the frame, written in the process callback, as a keyboard's own
// clock would come: Start, then `ticks` Timing Clocks whose period glides linearly from
// `firstFrames` to `lastFrames`, then Stop one period after the last clock.
class JackClockSource {
 public:
  // Opens the client under exactly `clientName` with the output port "out"; Ready() tells.
  explicit JackClockSource(const std::string& clientName);
  ~JackClockSource();
  JackClockSource(const JackClockSource&) = delete;
  JackClockSource& operator=(const JackClockSource&) = delete;

  bool Ready() const { return client_ != nullptr; }
  // Connects the output to a port "client:port"; true when done.
  bool ConnectTo(const std::string& port);
  // Starts a few periods from now.
  void Play(int ticks, double firstFrames, double lastFrames);
  bool Finished() const { return finished_; }

 private:
  static int Process(uint32_t frames, void* self);

  jack_client_t* client_ = nullptr;
  jack_port_t* port_ = nullptr;
  int ticks_ = 0;
  double first_ = 0, last_ = 0;
  double nextFrame_ = 0;
  int sent_ = -1;  // -1: Start not sent yet
  std::atomic<bool> started_ = false;
  std::atomic<bool> finished_ = false;
};

}  // namespace vamplet::test
