#include "sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <type_traits>

#include "files.h"
#include "library_loader.h"
#include "loaded_libraries.h"

namespace {

// SDL2_mixer, with SDL and its codec libraries, is loaded with the first
// sound rather than linked: loading them at start-up costs more than the
// rest of the program's own start. Without it the game is silent, and the
// loader's reason is told once on stderr.
struct Mixer {
  decltype(&SDL_SetMemoryFunctions) SetMemoryFunctions = nullptr;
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
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
};

Mixer mix;

// SDL allocates through these: its own frames carry no names, so the leak
// check knows the memory SDL keeps until exit by these instead.
void* SdlOwnMalloc(size_t size) { return std::malloc(size); }
void* SdlOwnCalloc(size_t count, size_t size) { return std::calloc(count, size); }
void* SdlOwnRealloc(void* memory, size_t size) { return std::realloc(memory, size); }
void SdlOwnFree(void* memory) { std::free(memory); }

bool LoadMixer() {
  void* library = LoadSharedLibrary(MixerLibrary);
  if (!library) return false;
  bool found = true;
  auto get = [&](auto& function, const char* name) {
    if (!found) return;
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(LibraryFunction(library, name));
    found = function != nullptr;
  };
  get(mix.SetMemoryFunctions, "SDL_SetMemoryFunctions");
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
  get(mix.Playing, "Mix_Playing");
  get(mix.FreeChunk, "Mix_FreeChunk");
  get(mix.CloseAudio, "Mix_CloseAudio");
  return found;
}

// The audio device is open only while sounds play: it is opened for a sound
// and closed again once every sound has ended and none has been asked for
// for a while, since an open device keeps the mixer's thread waking the
// program many times a second. After a failure to open it the game stays
// silent and never tries again. Mixer calls are made under the lock, as the
// device is closed from a thread of its own.
constexpr auto QuietBeforeClosing = std::chrono::seconds(1);

struct Audio {
  std::mutex lock;
  std::condition_variable asked;
  int state = 0;  // 0 closed, 1 open, -1 silent
  bool loaded = false;
  std::chrono::steady_clock::time_point lastAsked;
  // Decoded sounds by file or held name, kept while the device is open: a
  // chunk may not be freed while a channel still plays it.
  std::map<std::string, Mix_Chunk*> chunks;
};

Audio& State() {
  static Audio* audio = new Audio;  // lives as long as the program
  return *audio;
}

void CloseWhenQuiet() {
  Audio& a = State();
  std::unique_lock<std::mutex> held(a.lock);
  while (a.state == 1) {
    a.asked.wait_until(held, a.lastAsked + QuietBeforeClosing);
    if (a.state != 1 || std::chrono::steady_clock::now() < a.lastAsked + QuietBeforeClosing) continue;
    if (mix.Playing(-1) > 0) {
      a.lastAsked = std::chrono::steady_clock::now();
      continue;
    }
    for (auto& [name, chunk] : a.chunks) {
      if (chunk) mix.FreeChunk(chunk);
    }
    a.chunks.clear();
    mix.CloseAudio();
    mix.QuitSubSystem(SDL_INIT_AUDIO);
    a.state = 0;
  }
}

// Called under the lock for every sound asked for.
bool AudioReady(Audio& a) {
  a.lastAsked = std::chrono::steady_clock::now();
  a.asked.notify_all();
  if (a.state != 0) return a.state > 0;
  a.state = -1;
  if (!a.loaded) {
    if (!LoadMixer()) return false;
    a.loaded = true;
    mix.SetMemoryFunctions(SdlOwnMalloc, SdlOwnCalloc, SdlOwnRealloc, SdlOwnFree);
    mix.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  }
  if (mix.InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  mix.Init(MIX_INIT_MP3);
  if (mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    mix.QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mix.AllocateChannels(16);
  a.state = 1;
  std::thread(CloseWhenQuiet).detach();
  return true;
}

void Play(Mix_Chunk* chunk, int times) {
  if (chunk && times > 0) mix.PlayChannelTimed(-1, chunk, times - 1, -1);
}

Mix_Chunk* FileChunk(Audio& a, const std::string& file) {
  std::string path = NativePath(file);
  // Relative names follow the current folder, so they are cached by full path.
  if (!path.empty() && path[0] != '/') path = CurrentDirectory() + "/" + path;
  auto [it, added] = a.chunks.try_emplace(path, nullptr);
  if (added || !it->second) it->second = mix.LoadWAV_RW(mix.RWFromFile(path.c_str(), "rb"), 1);
  return it->second;
}

class Device : public SoundOutput {
 public:
  void PlayFile(const std::string& file, int times) override {
    if (times <= 0) return;
    Audio& a = State();
    std::lock_guard<std::mutex> held(a.lock);
    if (AudioReady(a)) Play(FileChunk(a, file), times);
  }

  void PlayHeld(const std::string& name, const std::string& wavBytes) override {
    Audio& a = State();
    std::lock_guard<std::mutex> held(a.lock);
    if (!AudioReady(a)) return;
    auto [it, added] = a.chunks.try_emplace("held:" + name, nullptr);
    if (added) it->second = mix.LoadWAV_RW(mix.RWFromConstMem(wavBytes.data(), static_cast<int>(wavBytes.size())), 1);
    Play(it->second, 1);
  }
};

SoundOutput*& Replacement() {
  static SoundOutput* output = nullptr;
  return output;
}

SoundOutput& Output() { return Replacement() ? *Replacement() : AudioDevice(); }

}  // namespace

SoundOutput& AudioDevice() {
  static Device device;
  return device;
}

void UseSoundOutput(SoundOutput* output) { Replacement() = output; }

void PlaySound(const std::string& wavFile) { Output().PlayFile(wavFile, 1); }
void PlayMp3(int count, const std::string& mp3File) { Output().PlayFile(mp3File, count); }
void PlayHeldSound(const std::string& name, const std::string& wavBytes) { Output().PlayHeld(name, wavBytes); }
