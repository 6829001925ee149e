#pragma once
// The high score table: entries of a name and a score, kept ten at most, best first, and the file they
// are stored in. VXHighScore is the entry base (it reads and writes no records); the game's MQHighScore
// adds what it stores. Scores always compare as unsigned values.
//
// The file is a run of records followed by one 32-bit checksum; each record is read by the prototype
// entry handed to Load (MQHighScore: name length, name, score, mode, difficulty, level, all 32-bit
// little-endian) and every record goes through Insert, so the order in the file does not matter and only
// the ten best are kept. A file whose checksum does not match gives no entries at all.
//
// Saving is crash-safe (see files/safe_file.h): the previous good file becomes "<path>.bak", and
// "<path>.check" lists digests of the good files, which also catches damage the checksum does not cover
// (it leaves out the name bytes). Loading a file that fails its checks keeps it aside as
// "<path>.damaged" (one log line) and takes the table from the backup when that passes, else starts
// empty; a damaged file is never overwritten unread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VXFile;

class VXHighScore {
public:
    VXHighScore(std::string name, uint32_t score) : name(std::move(name)), score(score) {}
    virtual ~VXHighScore() = default;

    // The upload record for the score server; empty for the base entry.
    virtual std::string ToRecord(int32_t key) const;
    // Takes the values of a download record; false (nothing changed) for the base entry.
    virtual bool FromRecord(const std::string& record);
    // Reads one file record, adding its numbers to checksum; lengthWord is the last word read as a name
    // length. False when no record could be read (the base entry reads nothing).
    virtual bool Read(VXFile& file, uint32_t& checksum, uint32_t& lengthWord);
    // Writes one file record, adding its numbers to checksum (the base entry writes nothing).
    virtual void Write(VXFile& file, uint32_t& checksum) const;
    virtual std::unique_ptr<VXHighScore> Clone() const;

    std::string name;   // the player's name; the name entry allows 32 characters
    uint32_t score = 0; // points
    bool isNew = false; // inserted by the latest Insert that asked for the mark
};

class VXHighScoreList {
public:
    static constexpr size_t kMaxEntries = 10;
    static constexpr size_t kMaxFileBytes = 1u << 20; // far beyond any real table; larger means damage

    // Deletes every entry.
    void Clear();
    void ClearNewMarks();
    // Stores a copy of entry where its score belongs (behind equal scores, but displacing an equal tenth)
    // and clears every other new mark; the stored copy, or null when the score did not make the table.
    VXHighScore* Insert(const VXHighScore& entry, bool markNew);
    // Position of the entry marked new, -1 when there is none.
    int32_t IndexOfNew() const;

    // Replaces the contents with the table stored at path (see above). True when a table was read, from
    // the file or its backup; an empty path or a missing file leaves the table empty and answers false.
    bool Load(const std::string& path, VXHighScore& prototype);
    // Writes the table to path crash-safely; false when it was not written (empty path, unwritable
    // folder, or a damaged file at path that could not be kept aside), which is reported the first time.
    bool Save(const std::string& path);

    // The records of an open file: true when its checksum matched; otherwise the table is left empty.
    bool ReadRecords(VXFile& file, VXHighScore& prototype);
    // The same for the whole file held in memory.
    bool ReadRecords(const std::string& bytes, VXHighScore& prototype);
    // The file image of the table: its records, best first, then the checksum.
    std::string FileBytes() const;

    size_t GetCount() const { return entries.size(); }
    // The entry at index (0 is the best), or null past the end.
    VXHighScore* GetEntry(size_t index) const {
        return index < entries.size() ? entries[index].get() : nullptr;
    }

    // Test hook: saving stops after the new file is written and synced, as a crash before the rename would.
    void SetFailBeforeRenameForTest(bool fail) { failBeforeRename = fail; }

private:
    // Whether bytes hold an intact table (read into the list): listed in digests when there is a check
    // file, and with a matching checksum.
    bool Accept(const std::string& bytes, VXHighScore& prototype, const std::vector<uint64_t>* digests);
    // Says once per list (the game has one, for the whole run) that the table cannot be saved, and why.
    void ReportSaveFailure(const std::string& path, const std::string& why);

    std::vector<std::unique_ptr<VXHighScore>> entries; // best first, at most kMaxEntries
    std::string goodPath;             // the file whose contents goodBytes are (read intact, or written last)
    std::string goodBytes;            // becomes the backup when goodPath is saved again
    std::string blockedPath;          // a damaged file that could not be moved aside: not to be overwritten
    bool saveFailureReported = false; // a failed save was reported already
    bool failBeforeRename = false;    // test hook, see above
};
