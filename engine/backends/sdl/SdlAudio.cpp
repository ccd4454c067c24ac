#include "SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdio>

#include "engine/Assets.h"

namespace engine::sdl {

namespace {

// A sound's bytes held to the manifest, read through the engine's checked
// reader (the mixer's own file reading would open a FIFO and wait); empty,
// with `why`, when they cannot be had.
std::string soundBytes(const std::string& file, std::string& why) {
    std::string bytes;
    if (!readCheckedAsset(file, bytes, why) && why.empty()) why = "cannot be read";
    else if (bytes.empty() && why.empty()) why = "empty";
    return bytes;
}

// What the mixer makes of `bytes` with `load` (its reader from memory), or
// null with `why`; `bytes` must outlive what it makes where that streams.
template <class Loaded>
Loaded* decode(const std::string& bytes, Loaded* (*load)(SDL_RWops*, int), std::string& why) {
    if (bytes.empty()) return nullptr;
    SDL_RWops* from = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Loaded* made = from ? load(from, 1) : nullptr;
    if (!made) why = Mix_GetError();
    return made;
}

int mixerVolume(float gain) {
    const float v = gain < 0 ? 0 : (gain > 1 ? 1 : gain);
    return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}
} // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Float samples: SDL adds float voices without clipping, so the limiter
    // gets the true sum (SDL converts to what the device takes afterwards).
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "no sound: %s\n", Mix_GetError());
        // Quitting now would wait for the audio driver's device watch to
        // wake (a tenth of a second or more) before the first frame; it is
        // left until the game closes.
        mAudioStarted = true;
        return;
    }
    Mix_AllocateChannels(mix::kVoices);
    mOpen = true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format == AUDIO_F32SYS && channels >= 1 && channels <= mix::PeakLimiter::kMostChannels) {
        mChannels = channels;
        mLimiter = std::make_unique<mix::PeakLimiter>(rate, channels);
        Mix_SetPostMix(&SdlAudio::postMix, this);
    } else {
        std::fprintf(stderr, "sound: the mixer gave format %#x with %d channels; playing without the limiter\n",
                     format, channels);
    }
    applyVolumes();
}

SdlAudio::~SdlAudio() {
    if (!mOpen) {
        if (mAudioStarted) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        return;
    }
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [name, music] : mMusic)
        if (music) Mix_FreeMusic(music);
    for (auto& [name, chunk] : mEffects)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// On the audio thread, after every voice and the music are added up.
void SdlAudio::postMix(void* self, unsigned char* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float)) / audio->mChannels;
    audio->mLimiter->process(reinterpret_cast<float*>(stream), frames);
}

void SdlAudio::applyVolumes() {
    if (!mOpen) return;
    const float music = mMusicVolume < 0 ? 0 : (mMusicVolume > 1 ? 1 : mMusicVolume);
    Mix_VolumeMusic(mixerVolume(mix::kMusicGain * music));
    const float v = mVolume < 0 ? 0 : (mVolume > 1 ? 1 : mVolume);
    Mix_Volume(-1, mixerVolume(mix::kEffectsGain * v));
    const float master = mMuted ? 0.0f : (mMasterVolume < 0 ? 0 : (mMasterVolume > 1 ? 1 : mMasterVolume));
    if (mLimiter) {
        mLimiter->setOutputGain(master);
    } else { // no limiter to carry the master: the buses do
        Mix_VolumeMusic(mixerVolume(mix::kMusicGain * music * master));
        Mix_Volume(-1, mixerVolume(mix::kEffectsGain * v * master));
    }
}

void SdlAudio::playMusic(const std::string& file, bool loop) {
    mMusicName = file;
    if (!mOpen) return;
    auto it = mMusic.find(file);
    if (it == mMusic.end()) {
        // The mixer streams music from its bytes while it plays: they are
        // kept beside it (the map's values never move).
        std::string why;
        std::string& bytes = mMusicBytes[file] = soundBytes(file, why);
        Mix_Music* music = decode(bytes, &Mix_LoadMUS_RW, why);
        if (!music) {
            bytes.clear();
            reportMissingAsset(file, why); // silent, said once
        }
        it = mMusic.emplace(file, music).first;
    }
    if (it->second) Mix_PlayMusic(it->second, loop ? -1 : 1);
}

void SdlAudio::stopMusic() {
    mMusicName.clear();
    if (mOpen) Mix_HaltMusic();
}

Mix_Chunk* SdlAudio::effect(const std::string& file) {
    auto it = mEffects.find(file);
    if (it != mEffects.end()) return it->second;
    std::string why;
    const std::string bytes = soundBytes(file, why);
    // Decoded whole here: the bytes may go afterwards.
    Mix_Chunk* chunk = decode(bytes, &Mix_LoadWAV_RW, why);
    if (!chunk) reportMissingAsset(file, why); // silent, said once
    mEffects.emplace(file, chunk);
    return chunk;
}

void SdlAudio::playEffect(const std::string& file) {
    if (!mOpen) return;
    Mix_Chunk* chunk = effect(file);
    if (!chunk) return;
    const mix::VoiceCap::Pick pick = mVoices.start(reinterpret_cast<uintptr_t>(chunk),
                                                   [](int voice) { return Mix_Playing(voice) != 0; });
    if (pick.cut) Mix_HaltChannel(pick.voice);
    Mix_PlayChannel(pick.voice, chunk, 0);
}

void SdlAudio::setEffectsVolume(float v) {
    mVolume = v; // kept as given, as every backend reports it back
    applyVolumes();
}

void SdlAudio::setMuted(bool m) {
    mMuted = m;
    applyVolumes();
}

void SdlAudio::setMasterVolume(float v) {
    mMasterVolume = v;
    applyVolumes();
}

void SdlAudio::setMusicVolume(float v) {
    mMusicVolume = v;
    applyVolumes();
}

} // namespace engine::sdl
