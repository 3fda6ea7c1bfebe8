#include "sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <map>
#include <type_traits>

#include "files.h"

namespace {

// SDL2_mixer, with SDL and its codec libraries, is loaded with the first
// sound rather than linked: loading them at start-up costs more than the
// rest of the program's own start.
struct Mixer {
  decltype(&SDL_SetHint) SetHint = nullptr;
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_RWFromFile) RWFromFile = nullptr;
  decltype(&SDL_RWFromConstMem) RWFromConstMem = nullptr;
  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
};

Mixer mix;

bool LoadMixer() {
  void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  bool found = true;
  auto get = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    found = found && function;
  };
  get(mix.SetHint, "SDL_SetHint");
  get(mix.InitSubSystem, "SDL_InitSubSystem");
  get(mix.QuitSubSystem, "SDL_QuitSubSystem");
  get(mix.RWFromFile, "SDL_RWFromFile");
  get(mix.RWFromConstMem, "SDL_RWFromConstMem");
  get(mix.Init, "Mix_Init");
  get(mix.OpenAudio, "Mix_OpenAudio");
  get(mix.AllocateChannels, "Mix_AllocateChannels");
  get(mix.LoadWAV_RW, "Mix_LoadWAV_RW");
  get(mix.PlayChannelTimed, "Mix_PlayChannelTimed");
  return found;
}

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
  if (!LoadMixer()) return false;
  mix.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (mix.InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  mix.Init(MIX_INIT_MP3);
  if (mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    mix.QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mix.AllocateChannels(16);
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
  if (chunk && times > 0) mix.PlayChannelTimed(-1, chunk, times - 1, -1);
}

Mix_Chunk* FileChunk(const std::string& file) {
  std::string path = NativePath(file);
  // Relative names follow the current folder, so they are cached by full path.
  if (!path.empty() && path[0] != '/') path = CurrentDirectory() + "/" + path;
  auto [it, added] = Chunks().try_emplace(path, nullptr);
  if (added || !it->second) it->second = mix.LoadWAV_RW(mix.RWFromFile(path.c_str(), "rb"), 1);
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
  if (added) it->second = mix.LoadWAV_RW(mix.RWFromConstMem(wavBytes.data(), static_cast<int>(wavBytes.size())), 1);
  Play(it->second, 1);
}

const std::vector<std::string>& RequestedSounds() { return Requests(); }
void ClearRequestedSounds() { Requests().clear(); }
