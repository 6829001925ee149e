/*
 * Keeps one loaded sound per file name and counts who holds it. Entries are keyed by the name in
 * upper case, so spellings that differ only in ASCII letter case share one entry. AcquireSound
 * either adds a holder to an existing entry or opens the file through the file system, has the
 * sound manager load it and records the new sound id. ReleaseSound drops one hold and frees both
 * the sound and the entry when the last hold goes. Without a sound manager nothing is acquired.
 */
#include "files/resource_cache.h"

#include "app/globals.h"
#include "files/file.h"
#include "files/file_system.h"
#include "files/log.h"
#include "sound/sound_manager.h"

#include <exception>

namespace {

// Only ASCII a to z are raised, so "click.wav" becomes "CLICK.WAV"; every other byte stays as it
// is.
std::string UpperKey(const std::string& name) {
    std::string key = name;
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

} // namespace

VXResourceCache::~VXResourceCache() = default;

VXSoundEntry* VXResourceCache::AcquireSound(const std::string& fileName) {
    VXSoundManager* soundManager = VXGetSoundManager();
    if (soundManager == nullptr) return nullptr;
    const std::string key = UpperKey(fileName);
    auto found = sounds.find(key);
    // A hit adds a holder and returns the same entry without reopening the file.
    if (found != sounds.end()) {
        ++found->second->holders;
        return found->second.get();
    }
    VXFileSystem* fileSystem = VXGetFileSystem();
    VXFile* file = fileSystem != nullptr ? fileSystem->OpenFile(fileName, VXOPEN_READ | VXOPEN_UNTRANSLATED) : nullptr;
    if (file == nullptr) {
        Log("Unable to open sound: " + fileName + "\n");
        return nullptr;
    }
    VXSoundEntry* result = nullptr;
    try {
        int32_t soundId = -1;
        // A load that answers false leaves result null without a log line and caches nothing, so
        // the next acquire tries the file again.
        if (soundManager->LoadSound(file, &soundId)) {
            auto entry = std::make_unique<VXSoundEntry>();
            entry->key = key;
            entry->holders = 1;
            entry->soundId = soundId;
            result = entry.get();
            sounds.emplace(key, std::move(entry));
        }
    } catch (const std::exception&) {
        Log("Exception occured while opening sound: " + fileName + "\n");
        result = nullptr;
    }
    // The file is closed whether loading succeeded, failed or threw.
    fileSystem->CloseFile(file);
    return result;
}

void VXResourceCache::ReleaseSound(VXSoundEntry* entry) {
    if (entry == nullptr) return;
    auto found = sounds.find(entry->key);
    // An entry that is not the one stored under its key is ignored, so a stale pointer cannot
    // lower another entry's count.
    if (found == sounds.end() || found->second.get() != entry) return;
    // Two holders drop to one here and the sound stays loaded; only the last release reaches
    // FreeSound.
    if (--entry->holders > 0) return;
    if (VXSoundManager* soundManager = VXGetSoundManager()) soundManager->FreeSound(entry->soundId);
    sounds.erase(found);
}
