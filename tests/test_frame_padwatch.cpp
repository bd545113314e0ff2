// Pads plugged in or pulled out while the game runs: a change in the device
// folder restarts the pads within about two seconds, nothing else does, and
// a pad that goes away pauses a game as losing focus does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "frame/focus.h"
#include "frame/padwatch.h"
#include "support/support.h"

namespace {

int g_reopens;
int g_pad_after;  // what the next restart finds: 1 a pad, 0 none

int FakeReopen() {
  ++g_reopens;
  return g_pad_after;
}

class PadWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("padwatch");
    devices_ = dir_ + "/input";
    mkdir(devices_.c_str(), 0755);
    g_reopens = 0;
    g_pad_after = 0;
    ForgetFocusLoss();
    SetPadWatch(devices_.c_str(), FakeReopen);
    WatchPads();  // the game's first frame looks at the folder
  }
  void TearDown() override {
    SetPadWatch(nullptr, nullptr);
    ForgetFocusLoss();
    RemoveTree(dir_);
  }
  // A device node coming or going. The folder's time is set by hand, as
  // the file system's clock is coarser than a test's steps.
  void Stamp() {
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000 + ++stamp_, 0}};
    utimensat(AT_FDCWD, devices_.c_str(), times, 0);
  }
  void Plug(const char* name) {
    PutFile(devices_ + "/" + name, "");
    Stamp();
  }
  void Unplug(const char* name) {
    unlink((devices_ + "/" + name).c_str());
    Stamp();
  }
  // Frames until the pads were restarted once more, or -1 within limit.
  int FramesToReopen(int limit) {
    const int before = g_reopens;
    for (int f = 1; f <= limit; ++f) {
      WatchPads();
      if (g_reopens != before) return f;
    }
    return -1;
  }
  std::string dir_, devices_;
  int stamp_ = 0;
};

// About two seconds of frames at the game's 62.5 a second.
const int kTwoSeconds = 125;

}  // namespace

TEST_F(PadWatchTest, OnlyAChangeOfTheDevicesRestartsThePads) {
  EXPECT_EQ(FramesToReopen(20 * PAD_WATCH_FRAMES), -1);
  Plug("js0");
  const int frames = FramesToReopen(kTwoSeconds);
  EXPECT_GT(frames, 0);
  EXPECT_LE(frames, PAD_WATCH_FRAMES + PAD_SETTLE_FRAMES);
  EXPECT_EQ(FramesToReopen(20 * PAD_WATCH_FRAMES), -1) << "one change, one restart";
}

TEST_F(PadWatchTest, AFolderThatAppearsLaterIsWatchedToo) {
  RemoveTree(devices_);
  SetPadWatch(devices_.c_str(), FakeReopen);
  WatchPads();
  EXPECT_EQ(FramesToReopen(5 * PAD_WATCH_FRAMES), -1);
  mkdir(devices_.c_str(), 0755);
  EXPECT_GT(FramesToReopen(kTwoSeconds), 0);
}

TEST_F(PadWatchTest, APadPulledOutPausesAndOnePluggedInDoesNot) {
  struct Step {
    const char* what;
    const char* node;
    bool plug;
    int pad_after;
    int paused;
  };
  const Step steps[] = {
      {"a pad plugged in", "js0", true, 1, 0},
      {"the pad pulled out", "js0", false, 0, 1},
      {"a keyboard plugged in, no pad", "event3", true, 0, 0},
      {"a pad again", "js0", true, 1, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ForgetFocusLoss();
    g_pad_after = s.pad_after;
    if (s.plug) {
      Plug(s.node);
    } else {
      Unplug(s.node);
    }
    ASSERT_GT(FramesToReopen(kTwoSeconds), 0);
    EXPECT_EQ(FocusLossPending(), s.paused);
  }
}
