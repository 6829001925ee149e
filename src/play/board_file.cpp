#include "play/board_file.h"

#include "base/log.h"
#include "files/buffer.h"
#include "files/file.h"
#include "files/file_system.h"

#include <algorithm>

namespace {

bool Fail(const char* message) {
    Log("%s", message);
    return false;
}

uint32_t BytesLeft(VXFile& file) {
    const uint32_t size = file.GetSize();
    const uint32_t here = file.Tell();
    return size > here ? size - here : 0;
}

} // namespace

bool LoadBoards(const std::string& fileName, std::vector<MQBoard>& boards) {
    VXFileHandle opened = VXOpenForReading(fileName);
    VXFile* file = opened.get();
    if (!file) return Fail("Loading Board File: Unable to open file");

    // A file too short for its own header cannot be a boards file of any format.
    if (BytesLeft(*file) < 6) return Fail("Loading Board File: Unrecognized file format");
    if (file->ReadU32() == kMQBoardsRefusedTag) return Fail("Loading Board File: Unrecognized file format");
    const uint8_t version = file->ReadU8();
    if (version != kMQBoardsVersion) return Fail("Loading Board File: Unrecognized file version");

    const uint32_t count = file->ReadU8();
    uint32_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        MQBoard board;
        const uint32_t length = BytesLeft(*file) >= 4 ? file->ReadU32() : 0;
        // The length comes from the file: only the bytes really present are read, and the buffer is never
        // larger than they are (or than one body), so a huge length cannot ask for a huge block. Bytes
        // past the end count as zero, which adds nothing to the sum.
        const uint32_t present = std::min(length, BytesLeft(*file));
        const uint32_t bufferSize = std::min(length, std::max(present, kMQBoardRecordSize));
        VXBuffer body;
        if (bufferSize > 0 && !body.Allocate(bufferSize, 0))
            return Fail("Loading Board File: Error loading board!");
        if (present > 0 && file->ReadBytes(present, body.GetData()) != present)
            return Fail("Loading Board File: Error loading board!");
        total += body.Checksum();
        if (!board.ReadRecord(body, version)) return Fail("Loading Board File: Error loading board!");
        boards.push_back(board);
    }
    if (total != kMQBoardsBodySum) return Fail("Loading Board File: Board file corrupted!");
    return true;
}

bool WriteBoards(VXFile& out, const std::vector<MQBoard>& boards) {
    if (boards.size() > kMQBoardsMaxCount) return false;
    bool ok = out.WriteU32(kMQBoardsTag) == 4 && out.WriteU8(kMQBoardsVersion) == 1 &&
              out.WriteU8(static_cast<uint8_t>(boards.size())) == 1;
    for (const MQBoard& board : boards) {
        ok = ok && out.WriteU32(kMQBoardRecordSize) == 4 && board.WriteRecord(out);
    }
    return ok;
}

uint32_t BoardBodySum(const MQBoard& board) {
    uint32_t sum = kMQBoardRows + kMQBoardCols; // the high bytes of both u32s are zero
    for (int32_t row = 0; row < kMQBoardRows; ++row) {
        for (int32_t col = 0; col < kMQBoardCols; ++col) sum += static_cast<uint8_t>(board.KindAt(row, col));
    }
    return sum;
}
