/*
 * Base game holding the current scene and the music table. Construction seeds the shared random
 * generator from the wall clock, and destruction ends the scene through the same path that
 * unpublishes it. Each music entry holds a cached sound and at most one voice: PlayMusic creates
 * that voice lazily and fades it in, and StopMusic fades it out and forgets it.
 */
#include "engine/game.h"

#include "base/globals.h"
#include "base/random.h"
#include "entity/entity.h"
#include "gui/scene.h"
#include "resources/resource_cache.h"
#include "sound/sound_manager.h"

#include <ctime>
#include <utility>

VXGame::VXGame() {
    // std::time has one-second resolution, so two games made within the same second start with the
    // same random sequence.
    VXGetRandom().Seed(static_cast<uint32_t>(std::time(nullptr)));
}

VXGame::~VXGame() {
    SetCurrentScene(nullptr);
}

VXEntity2DScene* VXGame::GetScene() const {
    return VXEntity2DScene::FromEntity(currentScene.get());
}

void VXGame::SetCurrentScene(std::unique_ptr<VXEntityBase> scene) {
    // Unpublished first: the old scene may look for the scene on screen while it is destroyed.
    if (VXGetCurrentScene() == GetScene()) VXGlobal<VXEntity2DScene>::Set(nullptr);
    // Moving in the new scene destroys the old one here, after the global has stopped pointing at
    // it.
    currentScene = std::move(scene);
    if (currentScene != nullptr) VXGlobal<VXEntity2DScene>::Set(GetScene());
}

void VXGame::Shutdown() {
    musicTable.clear();
}

void VXGame::AddMusic(int32_t id, const std::string& fileName) {
    VXResourceCache* cache = VXGetResourceCache();
    VXMusicEntry entry;
    // Without a resource cache the entry is stored with an empty sound, and PlayMusic then makes
    // no voice for it.
    if (cache != nullptr) entry.sound = cache->HoldSound(fileName);
    auto found = musicTable.find(id);
    if (found != musicTable.end()) {
        // The replaced entry would otherwise leave a looping voice nobody can stop.
        VXMusicEntry& old = found->second;
        VXSoundManager* sound = VXGetSoundManager();
        if (old.voiceId != -1 && sound != nullptr) sound->StopVoice(old.voiceId);
        // The id keeps its slot, and the new entry starts with no voice, so a later PlayMusic
        // makes one for the new sound.
        old = std::move(entry);
        return;
    }
    musicTable.emplace(id, std::move(entry));
}

void VXGame::PlayMusic(int32_t id, float fadeInMs) {
    auto found = musicTable.find(id);
    if (found == musicTable.end()) return;
    VXMusicEntry& entry = found->second;
    VXSoundManager* sound = VXGetSoundManager();
    if (sound != nullptr) {
        // A voice is made once per entry and reused; it starts silent so the fade-in below raises
        // it from 0.
        if (entry.voiceId == -1 && entry.sound != nullptr) {
            int32_t voice = -1;
            if (sound->CreateVoice(entry.sound->soundId, &voice, true)) {
                entry.voiceId = voice;
                sound->SetVoiceVolume(voice, 0.0f);
            }
        }
        sound->FadeInVoice(entry.voiceId, fadeInMs);
    }
    // The id becomes current even without a sound manager, so StopMusic still finds this entry
    // later.
    currentMusicId = id;
}

void VXGame::StopMusic(float fadeOutMs) {
    auto found = musicTable.find(currentMusicId);
    if (found == musicTable.end()) return;
    VXSoundManager* sound = VXGetSoundManager();
    if (sound != nullptr) sound->FadeOutVoice(found->second.voiceId, fadeOutMs);
    // The voice id is dropped at once rather than after the fade, so IsMusicPlaying turns false
    // immediately and the next PlayMusic of this id creates a fresh voice.
    found->second.voiceId = -1;
}

bool VXGame::IsMusicPlaying() {
    auto found = musicTable.find(currentMusicId);
    return found != musicTable.end() && found->second.voiceId != -1;
}
