// Feeds arbitrary bytes to the high score file reader, checks the table it keeps, and writes it back.
#include "scores/mq_high_score.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool Read(VXHighScoreList& list, const std::string& bytes) {
    MQHighScore prototype(0, 0, 0, 0, "");
    return list.ReadRecords(bytes, prototype);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > VXHighScoreList::kMaxFileBytes) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    VXHighScoreList list;
    const bool read = Read(list, bytes);
    if (list.GetCount() > VXHighScoreList::kMaxEntries || (!read && list.GetCount() != 0)) std::abort();
    for (size_t i = 0; i < list.GetCount(); ++i) {
        const VXHighScore* entry = list.GetEntry(i);
        if (entry->isNew || entry->name.size() >= MQHighScore::kUnreadableNameBytes) std::abort();
        if (i > 0 && list.GetEntry(i - 1)->score < entry->score) std::abort();
        if (entry->ToRecord(0).size() != MQHighScore::kUploadRecordLength) std::abort();
    }
    // Whatever was kept writes back into a file that reads as the same scores.
    const std::string written = list.FileBytes();
    VXHighScoreList back;
    if (!Read(back, written)) std::abort();
    if (back.GetCount() != list.GetCount()) std::abort();
    for (size_t i = 0; i < list.GetCount(); ++i) {
        if (back.GetEntry(i)->score != list.GetEntry(i)->score) std::abort();
    }
    MQHighScore downloaded(0, 0, 0, 0, "");
    if (downloaded.FromRecord(bytes) != (size >= MQHighScore::kDownloadRecordLength)) std::abort();
    return 0;
}
