#pragma once
// Recording stand-ins for the managers the application layer drives.

#include "files/buffer.h"
#include "files/file_system.h"
#include "sound/sound_manager.h"
#include "support/null_settings.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using CallLog = std::vector<std::string>;

inline std::string FormatFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Opens every name as an empty memory file except names containing "missing".
class FakeFileManager : public VXFileManager {
public:
    explicit FakeFileManager(CallLog* log = nullptr) : log(log) {}
    ~FakeFileManager() override {
        if (log != nullptr) log->push_back("~FileManager(" + root + ")");
    }
    VXFile* OpenFile(const std::string& name, uint32_t) override {
        if (name.find("missing") != std::string::npos) return nullptr;
        open.push_back(std::make_unique<VXBuffer>());
        return open.back().get();
    }
    int32_t CloseFile(VXFile* file) override {
        auto found =
            std::find_if(open.begin(), open.end(), [file](const auto& f) { return f.get() == file; });
        if (found == open.end()) return 2;
        open.erase(found);
        return 1;
    }
    void FindFiles(const std::string&, const std::string&, bool, std::list<std::string>&) override {}

    std::vector<std::unique_ptr<VXFile>> open;

private:
    CallLog* log;
};

// Loads any file as a new sound id and records every voice operation.
class RecordingSoundManager : public VXSoundManager {
public:
    explicit RecordingSoundManager(CallLog* log) : log(log) {}
    ~RecordingSoundManager() override { log->push_back("~SoundManager"); }

    bool Create() override { return true; }
    bool Update(float) override { return true; }
    bool LoadSound(VXFile*, int32_t* soundId) override {
        *soundId = nextSound++;
        log->push_back("LoadSound=" + std::to_string(*soundId));
        return true;
    }
    bool FreeSound(int32_t soundId) override { return Record("FreeSound(" + std::to_string(soundId) + ")"); }
    bool CreateVoice(int32_t soundId, int32_t* voiceId, bool loop) override {
        *voiceId = nextVoice++;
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
    bool PlayVoice(int32_t) override { return true; }
    bool PauseVoice(int32_t) override { return true; }
    bool FadeInVoice(int32_t voiceId, float duration) override {
        return Record("FadeInVoice(" + std::to_string(voiceId) + "," + FormatFloat(duration) + ")");
    }
    bool FadeOutVoice(int32_t voiceId, float duration) override {
        return Record("FadeOutVoice(" + std::to_string(voiceId) + "," + FormatFloat(duration) + ")");
    }
    bool FadeOutAll(float) override { return true; }
    bool IsVoicePlaying(int32_t) override { return false; }

private:
    bool Record(const std::string& call) {
        log->push_back(call);
        return true;
    }

    CallLog* log;
    int32_t nextSound = 1;
    int32_t nextVoice = 100;
};

// Settings that keep nothing, answer true and record their destruction.
class RecordingSettingsManager : public support::NullSettingsManager {
public:
    RecordingSettingsManager(const std::string& company, const std::string& product, CallLog* log)
        : NullSettingsManager(company, product, "", true), log(log) {}
    ~RecordingSettingsManager() override { log->push_back("~SettingsManager"); }

private:
    CallLog* log;
};
