/*
 * Recording fakes for the application layer. FakeFileManager hands out empty VXBuffer files that
 * it owns and takes them back on close. RecordingSettingsManager builds on NullSettingsManager.
 * Each fake adds a line to a shared CallLog when it is destroyed, so a test can check the order of
 * teardown.
 */
#pragma once
// Recording stand-ins for the managers the application layer drives.

#include "files/buffer.h"
#include "files/file_system.h"
#include "sound/sound_manager.h"
#include "support/call_log.h"
#include "support/null_settings.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using support::CallLog;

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
        // A file that this manager did not open, or has already closed, yields 2 and leaves the
        // list unchanged. A known file is destroyed and yields 1.
        if (found == open.end()) return 2;
        open.erase(found);
        return 1;
    }
    void FindFiles(const std::string&, const std::string&, bool, std::list<std::string>&) override {}

    // Owns every open file; the pointer that OpenFile returns stays valid until CloseFile erases
    // it.
    std::vector<std::unique_ptr<VXFile>> open;

private:
    CallLog* log;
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
