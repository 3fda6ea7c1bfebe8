#pragma once
// Sound, fire and forget, through SDL2_mixer's audio alone. A missing or bad
// file or no audio device gives silence, never an error or a wait. Files are
// relative to the current folder.
#include <string>

void PlaySound(const std::string& wavFile);
void PlayMp3(int count, const std::string& mp3File);
// A sound held in the program (a colour button's), by its name and bytes.
void PlayHeldSound(const std::string& name, const std::string& wavBytes);

// Where the sounds asked for go: the audio device, unless another output has
// been put in its place.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // The file, played `times` times over; silence for none.
  virtual void PlayFile(const std::string& file, int times) = 0;
  virtual void PlayHeld(const std::string& name, const std::string& wavBytes) = 0;
};
SoundOutput& AudioDevice();
// Null puts the audio device back; the output must outlive its use.
void UseSoundOutput(SoundOutput* output);
