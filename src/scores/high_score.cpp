#include "scores/high_score.h"

#include "base/log.h"
#include "files/buffer.h"
#include "files/safe_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t kDigestBasis = 14695981039346656037ull;
constexpr uint64_t kDigestPrime = 1099511628211ull;

// 64-bit FNV-1a: unlike the file's own checksum it covers every byte, the names included.
uint64_t Digest(const std::string& bytes) {
    uint64_t hash = kDigestBasis;
    for (char c : bytes) {
        hash ^= static_cast<uint8_t>(c);
        hash *= kDigestPrime;
    }
    return hash;
}

void AppendWord64(std::string& out, uint64_t value) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t Word64At(const std::string& bytes, size_t offset) {
    uint64_t value = 0;
    for (size_t i = 0; i < 8; ++i) value |= uint64_t(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return value;
}

std::string CheckPathOf(const std::string& path) {
    return path + ".check";
}

// The check file: the digests of the files that may stand under path (the new one and its backup), each
// 8 bytes, then the digest of those bytes so a damaged check file is recognised and ignored.
std::string CheckFileBytes(const std::vector<uint64_t>& digests) {
    std::string bytes;
    for (uint64_t digest : digests) AppendWord64(bytes, digest);
    AppendWord64(bytes, Digest(bytes));
    return bytes;
}

// False when there is no intact check file: the scores file then has only its own checksum.
bool ReadCheckFile(const std::string& path, std::vector<uint64_t>* digests) {
    std::string bytes;
    if (VXReadWholeFile(CheckPathOf(path), &bytes, 1024) != VXReadResult::Read) return false;
    if (bytes.size() < 16 || bytes.size() > 1024 || bytes.size() % 8 != 0) return false;
    const size_t listBytes = bytes.size() - 8;
    if (Word64At(bytes, listBytes) != Digest(bytes.substr(0, listBytes))) return false;
    for (size_t offset = 0; offset < listBytes; offset += 8) digests->push_back(Word64At(bytes, offset));
    return true;
}

} // namespace

std::string VXHighScore::ToRecord(int32_t) const {
    return {};
}

bool VXHighScore::FromRecord(const std::string&) {
    return false;
}

bool VXHighScore::Read(VXFile&, uint32_t&, uint32_t&) {
    return false;
}

void VXHighScore::Write(VXFile&, uint32_t&) const {}

std::unique_ptr<VXHighScore> VXHighScore::Clone() const {
    return std::make_unique<VXHighScore>(name, score);
}

void VXHighScoreList::Clear() {
    entries.clear();
}

void VXHighScoreList::ClearNewMarks() {
    for (auto& entry : entries) entry->isNew = false;
}

VXHighScore* VXHighScoreList::Insert(const VXHighScore& entry, bool markNew) {
    ClearNewMarks();
    std::unique_ptr<VXHighScore> copy = entry.Clone();
    copy->isNew = markNew;
    // Behind every equal score, except that the tenth place goes to the newer of two equal scores.
    constexpr size_t kLast = kMaxEntries - 1;
    size_t position = 0;
    while (position < entries.size() && position < kLast && entries[position]->score >= copy->score)
        ++position;
    if (position == kLast && position < entries.size()) {
        if (entries[position]->score > copy->score) return nullptr;
        entries.resize(kMaxEntries);
        entries[position] = std::move(copy);
        return entries[position].get();
    }
    VXHighScore* stored = copy.get();
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(position), std::move(copy));
    if (entries.size() > kMaxEntries) entries.resize(kMaxEntries);
    return stored;
}

int32_t VXHighScoreList::IndexOfNew() const {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->isNew) return static_cast<int32_t>(i);
    }
    return -1;
}

bool VXHighScoreList::ReadRecords(VXFile& file, VXHighScore& prototype) {
    Clear();
    uint32_t checksum = 0;
    uint32_t lengthWord = 0;
    while (prototype.Read(file, checksum, lengthWord)) Insert(prototype, false);
    // The reading ends on the trailing checksum, which it took for the next name length.
    if (lengthWord == checksum) return true;
    Clear();
    return false;
}

bool VXHighScoreList::ReadRecords(const std::string& bytes, VXHighScore& prototype) {
    // Sized exactly: a buffer grown by writing would have room past the file's end to read from.
    VXBuffer buffer;
    if (!buffer.Allocate(static_cast<uint32_t>(bytes.size()), 0)) {
        Clear();
        return false;
    }
    if (!bytes.empty()) std::memcpy(buffer.GetData(), bytes.data(), bytes.size());
    return ReadRecords(buffer, prototype);
}

std::string VXHighScoreList::FileBytes() const {
    VXBuffer buffer;
    uint32_t checksum = 0;
    for (const auto& entry : entries) entry->Write(buffer, checksum);
    buffer.WriteU32(checksum);
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.Tell());
}

bool VXHighScoreList::Accept(const std::string& bytes, VXHighScore& prototype,
                             const std::vector<uint64_t>* digests) {
    if (bytes.size() > kMaxFileBytes) return false;
    if (digests != nullptr && std::find(digests->begin(), digests->end(), Digest(bytes)) == digests->end())
        return false;
    return ReadRecords(bytes, prototype);
}

bool VXHighScoreList::Load(const std::string& path, VXHighScore& prototype) {
    Clear();
    goodPath.clear();
    goodBytes.clear();
    if (path.empty()) return false;
    std::vector<uint64_t> digests;
    const bool checked = ReadCheckFile(path, &digests);
    const std::vector<uint64_t>* known = checked ? &digests : nullptr;
    std::string bytes;
    const VXReadResult read = VXReadWholeFile(path, &bytes, kMaxFileBytes);
    if (read == VXReadResult::Missing) {
        if (blockedPath == path) blockedPath.clear();
        return false;
    }
    if (read == VXReadResult::Read && Accept(bytes, prototype, known)) {
        goodPath = path;
        goodBytes = std::move(bytes);
        if (blockedPath == path) blockedPath.clear();
        return true;
    }
    // Damaged or unreadable: keep it, then fall back to the backup.
    const std::string aside = VXKeepFileAside(path);
    if (aside.empty()) blockedPath = path;
    const bool fromBackup =
        VXReadWholeFile(VXBackupPathOf(path), &bytes, kMaxFileBytes) == VXReadResult::Read &&
        Accept(bytes, prototype, known);
    if (fromBackup) {
        goodPath = path;
        goodBytes = std::move(bytes);
    } else {
        Clear();
    }
    const std::string kept = aside.empty() ? "could not be moved aside and will not be overwritten"
                                           : "is kept as \"" + aside + "\"";
    VXReportProblem(
        "High score file \"" + path + "\" is damaged; it " + kept + "; " +
        (fromBackup ? "the table comes from the backup" : "no usable backup, the table starts empty"));
    return fromBackup;
}

bool VXHighScoreList::Save(const std::string& path) {
    if (path.empty()) return false;
    if (path == blockedPath) {
        ReportSaveFailure(path, "the damaged file there could not be moved aside");
        return false;
    }
    const std::string bytes = FileBytes();
    const std::string* previous = goodPath == path ? &goodBytes : nullptr;
    std::vector<uint64_t> digests = {Digest(bytes)};
    if (previous != nullptr) digests.push_back(Digest(*previous));
    // The check file names both the new file and the backup before the new file takes the name, so a
    // crash at any step leaves files that pass.
    std::string checkWhy;
    std::string why;
    const bool saved = VXSaveFileSafely(
        path, bytes, previous,
        [&] {
            return VXSaveFileSafely(CheckPathOf(path), CheckFileBytes(digests), nullptr, {}, &checkWhy) &&
                   !failBeforeRename;
        },
        &why);
    if (!saved) {
        ReportSaveFailure(path, checkWhy.empty() ? why : checkWhy);
        return false;
    }
    goodPath = path;
    goodBytes = bytes;
    return true;
}

void VXHighScoreList::ReportSaveFailure(const std::string& path, const std::string& why) {
    if (saveFailureReported) return;
    saveFailureReported = true;
    VXReportProblem("High scores cannot be saved to " + path + ": " + why);
}
