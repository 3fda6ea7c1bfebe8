// The two held button sounds and the eleven sound files shipped under snd/.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <string>

#include "media.h"

namespace {

TEST(HeldSounds, ButtonSoundsArePcmStereoOfTheirLength) {
  struct {
    const char* file;
    double seconds;
  } cases[] = {{"PanelButtonSound.wav", 0.360}, {"DialogButtonSound.wav", 0.485}};
  for (const auto& c : cases) {
    auto w = ParseWav(Resource(std::string("sounds/") + c.file));
    ASSERT_TRUE(w) << c.file;
    EXPECT_EQ(w->format, 1) << c.file << " is PCM";
    EXPECT_EQ(w->channels, 2) << c.file;
    EXPECT_EQ(w->rate, 22050u) << c.file;
    EXPECT_EQ(w->bitsPerSample, 16) << c.file;
    EXPECT_NEAR(w->Seconds(), c.seconds, 0.0005) << c.file;
  }
}

// Each file plays once per event, so it must be short; and it must be a file
// the player's sound library decodes: PCM WAV or a clean chain of MP3 frames.
TEST(ShippedSounds, ElevenShortFilesOfTheirFormat) {
  const std::string dir = BREVAST_DATA_DIR "/snd/";
  for (const char* file : {"bs01.wav", "bs02.wav"}) {
    auto w = ParseWav(ReadWholeFile(dir + file));
    ASSERT_TRUE(w) << file;
    EXPECT_EQ(w->format, 1) << file;
    EXPECT_EQ(w->bitsPerSample, 16) << file;
    EXPECT_GT(w->Seconds(), 0.03) << file;
    EXPECT_LT(w->Seconds(), 2.0) << file;
  }
  for (const char* file : {"s01.mp3", "s02.mp3", "q02.mp3", "h01.mp3", "c01.mp3", "c02.mp3", "o01.mp3",
                           "z01.mp3", "bs04.mp3"}) {
    auto m = ParseMp3(ReadWholeFile(dir + file));
    ASSERT_TRUE(m) << file;
    EXPECT_EQ(m->layer, 3) << file;
    EXPECT_GT(m->seconds, 0.1) << file;
    EXPECT_LT(m->seconds, 4.0) << file;
  }
}

}  // namespace
