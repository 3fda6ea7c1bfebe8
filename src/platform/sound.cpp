#include "sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>

#include "files.h"

namespace {

std::vector<std::string>& Requests() {
  static std::vector<std::string> requests;
  return requests;
}

// Opens the audio device on first use; after a failure the game stays silent
// and never tries again.
bool AudioReady() {
  static int state = 0;  // 0 not tried, 1 open, -1 silent
  if (state != 0) return state > 0;
  state = -1;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(16);
  state = 1;
  return true;
}

// Decoded sounds by file or held name, kept for the run: the game has a
// handful, and a chunk may not be freed while a channel still plays it.
std::map<std::string, Mix_Chunk*>& Chunks() {
  static std::map<std::string, Mix_Chunk*> chunks;
  return chunks;
}

void Play(Mix_Chunk* chunk, int times) {
  if (chunk && times > 0) Mix_PlayChannel(-1, chunk, times - 1);
}

Mix_Chunk* FileChunk(const std::string& file) {
  std::string path = NativePath(file);
  // Relative names follow the current folder, so they are cached by full path.
  if (!path.empty() && path[0] != '/') path = CurrentDirectory() + "/" + path;
  auto [it, added] = Chunks().try_emplace(path, nullptr);
  if (added || !it->second) it->second = Mix_LoadWAV(path.c_str());
  return it->second;
}

}  // namespace

void PlaySound(const std::string& wavFile) {
  Requests().push_back(wavFile);
  if (AudioReady()) Play(FileChunk(wavFile), 1);
}

void PlayMp3(int count, const std::string& mp3File) {
  Requests().push_back(mp3File);
  if (count > 0 && AudioReady()) Play(FileChunk(mp3File), count);
}

void PlayHeldSound(const std::string& name, const std::string& wavBytes) {
  Requests().push_back(name);
  if (!AudioReady()) return;
  auto [it, added] = Chunks().try_emplace("held:" + name, nullptr);
  if (added) it->second = Mix_LoadWAV_RW(SDL_RWFromConstMem(wavBytes.data(), static_cast<int>(wavBytes.size())), 1);
  Play(it->second, 1);
}

const std::vector<std::string>& RequestedSounds() { return Requests(); }
void ClearRequestedSounds() { Requests().clear(); }
