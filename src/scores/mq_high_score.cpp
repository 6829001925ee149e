/*
 * Converts the game's high score entries to and from their three record forms. Read and Write
 * handle the binary file records. ToRecord and VerificationCode build the fixed-width upload text,
 * and FromRecord parses the download text. The anonymous helpers pad text fields, read only
 * complete words and parse numbers leniently, so short files and malformed numbers never read past
 * their data.
 */
#include "scores/mq_high_score.h"

#include "base/random.h"
#include "files/file.h"
#include "scores/high_score_state.h"

#include <cctype>

namespace {

constexpr const char* kEmptyNameReplacement = "HRW";

// Cut to width, or padded with spaces on the right.
std::string Field(const std::string& text, size_t width) {
    // Field("AB", 3) gives "AB ", and Field("ABCD", 3) gives "ABC".
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    return field;
}

// Reads count bytes only when all of them are there, so a short read changes nothing.
bool ReadExactly(VXFile& file, uint32_t count, void* dest) {
    const uint32_t position = file.Tell();
    const uint32_t size = file.GetSize();
    // Checking position > size first keeps size - position from wrapping around as an unsigned
    // value.
    if (position > size || size - position < count) return false;
    return file.ReadBytes(count, dest) == count;
}

bool ReadWord(VXFile& file, uint32_t& word) {
    uint8_t bytes[4];
    if (!ReadExactly(file, 4, bytes)) return false;
    // The bytes are assembled little-endian, so 01 00 00 00 reads as 1 on any host.
    word = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

// A decimal number as the C library reads one: leading spaces, a sign, digits up to the first other
// character; 0 when there are none.
int64_t ParseDecimal(const std::string& text) {
    // "  -12x" gives -12, and "   " or "x" gives 0.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

} // namespace

std::string MQHighScore::VerificationCode(uint32_t score, int32_t key) {
    std::string digits = std::to_string(score);
    for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The hash starts at 5381 and, for each character taken as a signed byte, multiplies by 33 and
    // adds the byte, wrapping modulo 2^32; for score 7 ("7", byte 55) it is 5381*33+55 = 177628.
    uint32_t hash = 5381;
    for (char c : digits)
        hash = hash * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
    const uint32_t base = static_cast<uint32_t>(key) + hash;
    // A generator of its own, so making a record does not disturb the game's random sequence.
    VXRandom random;
    random.Seed(base);
    std::string code;
    for (size_t i = 0; i < 8; ++i) {
        // Each position inside the score's digits reseeds from that digit, its index and base, so
        // every digit steers its own character; positions after the last digit continue from the
        // last seed.
        if (i < digits.size())
            random.Seed(static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(digits[i]))) +
                        static_cast<uint32_t>(i) + base);
        // r runs from 0 to 34: 0 to 8 map to '1' to '9' and 9 to 34 map to 'A' to 'Z', with 'I'
        // and 'O' redrawn so they never appear.
        uint32_t r = random.Random(1333) % 35;
        while (r >= 9 && (r + 56 == 'I' || r + 56 == 'O')) r = random.Random(1333) % 35;
        code += static_cast<char>(r < 9 ? r + 49 : r + 56);
    }
    return code;
}

std::string MQHighScore::ToRecord(int32_t key) const {
    const std::string& gameCode = MQGetHighScoreGameCode();
    // The widths sum to 1+15+32+3+10+8+1+1 = 71, kUploadRecordLength; an empty game code becomes
    // one space.
    std::string record = Field(gameCode.substr(0, 1), 1);
    record += std::string(15, ' ');
    record += Field(name, 32);
    record += Field(std::to_string(level), 3);
    record += Field(std::to_string(score), 10);
    record += VerificationCode(score, key);
    // Only the first character of difficulty's decimal text is kept, and any nonzero mode is sent
    // as 1.
    record += std::to_string(difficulty).substr(0, 1);
    record += mode != 0 ? "1" : "0";
    return record;
}

bool MQHighScore::FromRecord(const std::string& record) {
    if (record.size() < kDownloadRecordLength) return false;
    // The 32-character name keeps the record's padding spaces, and characters after the 47th are
    // ignored.
    name = record.substr(0, 32);
    level = static_cast<int32_t>(ParseDecimal(record.substr(32, 3)));
    score = static_cast<uint32_t>(ParseDecimal(record.substr(35, 10)));
    difficulty = static_cast<int32_t>(ParseDecimal(record.substr(45, 1)));
    mode = static_cast<int32_t>(ParseDecimal(record.substr(46, 1)));
    return true;
}

bool MQHighScore::Read(VXFile& file, uint32_t& checksum, uint32_t& lengthWord) {
    lengthWord = 0;
    // L must lie in 1..255 to fit the 256-byte buffer below; lengthWord is written back even when
    // this check fails.
    if (!ReadWord(file, lengthWord) || lengthWord == 0 || lengthWord >= kUnreadableNameBytes) return false;
    char bytes[kUnreadableNameBytes];
    if (!ReadExactly(file, lengthWord, bytes)) return false;
    name.assign(bytes, lengthWord);
    // The name ends at its first zero byte, so "AB\0\0" with L = 4 gives "AB" while the checksum
    // still adds 4.
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    checksum += lengthWord;
    // Starting from the current values means a number past the end of the file keeps its old
    // value, that value still enters the checksum, and the read still returns true.
    uint32_t fields[4] = {score, static_cast<uint32_t>(mode), static_cast<uint32_t>(difficulty),
                          static_cast<uint32_t>(level)};
    for (uint32_t& field : fields) {
        ReadWord(file, field);
        checksum += field;
    }
    score = fields[0];
    mode = static_cast<int32_t>(fields[1]);
    difficulty = static_cast<int32_t>(fields[2]);
    level = static_cast<int32_t>(fields[3]);
    return true;
}

void MQHighScore::Write(VXFile& file, uint32_t& checksum) const {
    // An empty name goes out as "HRW" with L = 3; longer names are cut to 32 bytes, and L is
    // always the written length.
    const std::string written = name.empty() ? kEmptyNameReplacement : name.substr(0, kMaxNameBytes);
    const auto length = static_cast<uint32_t>(written.size());
    const uint32_t fields[5] = {length, score, static_cast<uint32_t>(mode), static_cast<uint32_t>(difficulty),
                                static_cast<uint32_t>(level)};
    file.WriteU32(length);
    file.WriteBytes(length, written.data());
    // L was already written above, so only the four numbers follow; the checksum then adds all
    // five, matching the sum Read builds.
    for (size_t i = 1; i < 5; ++i) file.WriteU32(fields[i]);
    for (uint32_t field : fields) checksum += field;
}

std::unique_ptr<VXHighScore> MQHighScore::Clone() const {
    return std::make_unique<MQHighScore>(score, level, difficulty, mode, name);
}
