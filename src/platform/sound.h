#pragma once
// Sound, fire and forget, through SDL2_mixer's audio alone. A missing or bad
// file or no audio device gives silence, never an error or a wait. Files are
// relative to the current folder.
#include <string>
#include <vector>

void PlaySound(const std::string& wavFile);
void PlayMp3(int count, const std::string& mp3File);
// A sound held in the program (a colour button's), by its name and bytes.
void PlayHeldSound(const std::string& name, const std::string& wavBytes);

// Tests: every sound asked for since the last clear, by file or held name.
const std::vector<std::string>& RequestedSounds();
void ClearRequestedSounds();
