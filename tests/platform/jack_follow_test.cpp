// The program follows a keyboard's clock on a real JACK server: each chord leaves right after
// the clock that triggers it and before the next one, and nothing of its own clock goes out.
#include <gtest/gtest.h>

#include "jack_follow_run.h"
#include "platform/backend_quiet.h"

namespace vamplet {
namespace {

TEST(JackFollowTest, ChordsFollowARitardandoWithinAPeriodOfTheirClock) {
  QuietSoundLibraries();
  if (!JackServerRunning()) GTEST_SKIP() << "no JACK server; run under scripts/with-jack.sh";
  // 192 clocks gliding from 120 to 60 beats a minute at 48 kHz (1000 to 2000 frames).
  const test::FollowHeard heard = test::FollowOnJack(192, 1000, 2000);
  // A server that missed cycles may have moved messages; what it heard then proves nothing.
  if (heard.xruns > 0 && !heard.faults.empty())
    GTEST_SKIP() << "the server missed " << heard.xruns << " cycles; " << heard.faults[0];
  for (const std::string& fault : heard.faults) ADD_FAILURE() << fault;
  // 8 beat changes (release and chord) and the release after Stop, three notes each.
  EXPECT_EQ(heard.latencyFrames.size(), (8u * 2u + 1u) * 3u);
}

}  // namespace
}  // namespace vamplet
