#include "SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "engine/Assets.h"

namespace engine::sdl {

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "no sound: %s\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(24);
    mOpen = true;
    applyVolumes();
}

SdlAudio::~SdlAudio() {
    if (!mOpen) return;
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

void SdlAudio::applyVolumes() {
    if (!mOpen) return;
    Mix_VolumeMusic(mMuted ? 0 : MIX_MAX_VOLUME);
    const float v = mVolume < 0 ? 0 : (mVolume > 1 ? 1 : mVolume);
    Mix_Volume(-1, mMuted ? 0 : static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
}

void SdlAudio::playMusic(const std::string& file, bool loop) {
    mMusicName = file;
    if (!mOpen) return;
    auto it = mMusic.find(file);
    if (it == mMusic.end()) {
        Mix_Music* music = Mix_LoadMUS(assetPath(file).c_str());
        if (!music) reportMissingAsset(file, Mix_GetError()); // silent, said once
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
    Mix_Chunk* chunk = Mix_LoadWAV(assetPath(file).c_str());
    if (!chunk) reportMissingAsset(file, Mix_GetError()); // silent, said once
    mEffects.emplace(file, chunk);
    return chunk;
}

void SdlAudio::playEffect(const std::string& file) {
    if (!mOpen) return;
    // When every channel is busy the mixer drops the effect; nothing is cut off.
    if (Mix_Chunk* chunk = effect(file)) Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudio::setEffectsVolume(float v) {
    mVolume = v; // kept as given, as every backend reports it back
    applyVolumes();
}

void SdlAudio::setMuted(bool m) {
    mMuted = m;
    applyVolumes();
}

} // namespace engine::sdl
