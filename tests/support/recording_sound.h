#pragma once
// A sound manager that plays nothing and notes what it is asked: every file loads as the next sound id,
// every voice is the next voice id, PlayVoice is counted per sound, freed sounds are listed, and with a
// call log the calls that change a voice's life are written out as text ("CreateVoice(1,loop)=100").

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sound/sound_manager.h"
#include "support/call_log.h"

namespace support {

class RecordingSoundManager : public VXNullSoundManager {
public:
    explicit RecordingSoundManager(CallLog* log = nullptr, int32_t firstSound = 0, int32_t firstVoice = 0)
        : log(log), nextSound(firstSound), nextVoice(firstVoice) {}
    ~RecordingSoundManager() override { Record("~SoundManager"); }

    bool Create() override { return true; }
    bool Update(float) override { return true; }
    bool LoadSound(VXFile* file, int32_t* soundId) override {
        if (file == nullptr || soundId == nullptr) return false;
        *soundId = nextSound++;
        return Record("LoadSound=" + std::to_string(*soundId));
    }
    bool FreeSound(int32_t soundId) override {
        freed.push_back(soundId);
        return Record("FreeSound(" + std::to_string(soundId) + ")");
    }
    bool CreateVoice(int32_t soundId, int32_t* voiceId, bool loop) override {
        *voiceId = nextVoice++;
        voiceSound[*voiceId] = soundId;
        looping = looping || loop;
        return Record("CreateVoice(" + std::to_string(soundId) + (loop ? ",loop)=" : ",once)=") +
                      std::to_string(*voiceId));
    }
    bool SetVoiceVolume(int32_t voiceId, float volume) override {
        return Record("SetVoiceVolume(" + std::to_string(voiceId) + "," + FormatFloat(volume) + ")");
    }
    bool SetVoicePan(int32_t, float) override { return true; }
    bool SetVoiceFrequency(int32_t, float) override { return true; }
    bool StopVoice(int32_t voiceId) override { return Record("StopVoice(" + std::to_string(voiceId) + ")"); }
    bool StopAllVoices() override { return true; }
    bool PlayVoice(int32_t voiceId) override {
        ++played[voiceSound[voiceId]];
        return true;
    }
    bool PauseVoice(int32_t) override { return true; }
    bool FadeInVoice(int32_t voiceId, float duration) override {
        return Record("FadeInVoice(" + std::to_string(voiceId) + "," + FormatFloat(duration) + ")");
    }
    bool FadeOutVoice(int32_t voiceId, float duration) override {
        return Record("FadeOutVoice(" + std::to_string(voiceId) + "," + FormatFloat(duration) + ")");
    }
    bool FadeOutAll(float) override { return true; }

    // How often a voice of the sound was played.
    int32_t Played(int32_t soundId) const {
        auto it = played.find(soundId);
        return it == played.end() ? 0 : it->second;
    }

    std::map<int32_t, int32_t> voiceSound; // voice -> sound
    std::map<int32_t, int32_t> played;     // sound -> PlayVoice calls
    std::vector<int32_t> freed;            // FreeSound calls in order
    bool looping = false;                  // some voice was made looping

private:
    bool Record(const std::string& call) {
        if (log != nullptr) log->push_back(call);
        return true;
    }

    CallLog* log; // not owned; null: nothing written
    int32_t nextSound;
    int32_t nextVoice;
};

} // namespace support
