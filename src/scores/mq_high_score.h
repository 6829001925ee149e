#pragma once
// The game's high score entry: the engine entry plus the level, difficulty and mode of the result. It is
// the entry that reads and writes the scores file's records and the score server's records.
//
// File record (all 32-bit little-endian): name length L, L name bytes, score, mode, difficulty, level; the
// file's checksum adds up L and the four numbers of every record.
// Upload record, 71 characters, each field cut to its width and padded with spaces: game code (1), 15
// spaces, name (32), level (3), score (10), verification code (8), difficulty (1), mode (1).
// Download record, at least 47 characters: name (32), level (3), score (10), difficulty (1), mode (1).

#include "scores/high_score.h"

#include <cstdint>
#include <string>

class MQHighScore : public VXHighScore {
public:
    static constexpr size_t kUploadRecordLength = 71;
    static constexpr size_t kDownloadRecordLength = 47;
    static constexpr size_t kMaxNameBytes = 32; // what the name entry allows, and what is written
    static constexpr uint32_t kUnreadableNameBytes =
        256; // a record claiming this many or more ends the reading

    MQHighScore(uint32_t score, int32_t level, int32_t difficulty, int32_t mode, std::string name)
        : VXHighScore(std::move(name), score), level(level), difficulty(difficulty), mode(mode) {}

    std::string ToRecord(int32_t key) const override;
    bool FromRecord(const std::string& record) override;
    // Reads L (false when it cannot be read, is 0, or is 256 or more), the name up to its first zero byte,
    // then the four numbers; a number the file cannot supply keeps its previous value.
    bool Read(VXFile& file, uint32_t& checksum, uint32_t& lengthWord) override;
    // Writes the name cut to 32 bytes; an empty name is written as "HRW", the name entry's own default, as a
    // record without a name could not be read back and would cost the whole table.
    void Write(VXFile& file, uint32_t& checksum) const override;
    std::unique_ptr<VXHighScore> Clone() const override;

    // The 8-character verification code of the upload record, from the score and the key.
    static std::string VerificationCode(uint32_t score, int32_t key);

    int32_t level = 0;      // 1-based level reached
    int32_t difficulty = 0; // 0 Easy, 1 Medium, 2 Hard, 3 Perfect
    int32_t mode = 0;       // 0 Puzzle, 1 Action
};
