#include <gtest/gtest.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "files.h"
#include "sound.h"
#include "temp_folder.h"

namespace {

// A short PCM WAV file: 16-bit mono silence.
std::string Wav(size_t samples) {
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  std::string data(samples * 2, '\0');
  return "RIFF" + u32(static_cast<uint32_t>(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
         u32(22050) + u32(44100) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    before = CurrentDirectory();
    CreateDirectory(folder / "snd");
    // Still playing when checked, however busy the machine.
    WriteTestFile(folder / "snd/bs01.wav", Wav(60 * 22050));
    WriteTestFile(folder / "snd/bad.mp3", "not a sound");
    SetCurrentDirectory(folder.path());
  }
  void TearDown() override {
    Mix_HaltChannel(-1);
    SetCurrentDirectory(before);
  }
  TempFolder folder;
  std::string before;
};

// Takes the requests in the audio device's place.
struct Recorder : SoundOutput {
  std::vector<std::string> requests;
  void PlayFile(const std::string& file, int times) override {
    requests.push_back(file + " x" + std::to_string(times));
  }
  void PlayHeld(const std::string& name, const std::string&) override { requests.push_back(name); }
};

TEST_F(Sound, EveryRequestReachesTheOutputAsPassed) {
  Recorder recorder;
  UseSoundOutput(&recorder);
  PlaySound("snd\\bs01.wav");
  PlayMp3(1, "snd\\q02.mp3");
  PlayMp3(0, "snd\\h01.mp3");
  PlayHeldSound("彩色按钮1", Wav(100));
  UseSoundOutput(nullptr);
  EXPECT_EQ(recorder.requests, (std::vector<std::string>{"snd\\bs01.wav x1", "snd\\q02.mp3 x1",
                                                         "snd\\h01.mp3 x0", "彩色按钮1"}));
  PlaySound("snd\\bs01.wav");  // the audio device's again
  EXPECT_EQ(recorder.requests.size(), 4u);
}

// SDL is first called by the game's sound code, never by the test: before
// that, SDL's allocations would not go through the game's functions, and an
// earlier test's sounds are halted by its TearDown.
TEST_F(Sound, AGoodFilePlaysAndABadOrMissingOneIsSilent) {
  PlayMp3(1, "snd\\bad.mp3");
  PlaySound("snd\\missing.wav");
  PlayHeldSound("broken", "RIFF");
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) GTEST_SKIP() << "no audio device";
  EXPECT_EQ(Mix_Playing(-1), 0);
  PlaySound("snd\\bs01.wav");
  EXPECT_EQ(Mix_Playing(-1), 1);
  PlayHeldSound("held", Wav(5 * 22050));
  EXPECT_EQ(Mix_Playing(-1), 2);
}

// The device is given back once everything has been played, and the next
// sound opens it again and plays.
TEST_F(Sound, TheDeviceClosesWhenQuietAndOpensForTheNextSound) {
  PlayHeldSound("short", Wav(2205));  // 0.1 s
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) GTEST_SKIP() << "no audio device";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "still open after 10 s of silence";
  PlaySound("snd\\bs01.wav");
  EXPECT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(Mix_Playing(-1), 1);
  PlayHeldSound("short", Wav(2205));
  EXPECT_EQ(Mix_Playing(-1), 2);
}

// A sound still playing keeps the device open, however long it lasts:
// watched well past the quiet time after which an idle device closes.
TEST_F(Sound, ALongSoundKeepsTheDeviceOpen) {
  PlaySound("snd\\bs01.wav");
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) GTEST_SKIP() << "no audio device";
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
  while (std::chrono::steady_clock::now() < end) {
    ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "closed while playing";
    ASSERT_EQ(Mix_Playing(-1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace
