#pragma once
// The boards file, one board per level: u32 tag (any value but "SBQM"), u8 version 0, u8 count, then per
// board a u32 body length and the body (MQBoard::ReadRecord; bytes past the 281 of a body are ignored).
// The bytes of all bodies, taken unsigned, must add up to exactly kMQBoardsBodySum.

#include "play/board.h"

#include <cstdint>
#include <string>
#include <vector>

class VXFile;

constexpr uint32_t kMQBoardsRefusedTag = 0x4D514253; // bytes "SBQM"
constexpr uint32_t kMQBoardsTag = 0x4442514D;        // what we write: bytes "MQBD"
constexpr uint8_t kMQBoardsVersion = 0;
constexpr uint32_t kMQBoardsBodySum = 3450;
constexpr uint32_t kMQBoardsMaxCount = 255;

// Appends the boards of the file, read through the current file system, to boards. Every failure is
// logged with its own message and answers false; boards appended before a failure stay in the list.
bool LoadBoards(const std::string& fileName, std::vector<MQBoard>& boards);

// Writes boards in the same layout, each body exactly 281 bytes. False for more than 255 boards or when
// the stream refuses a write.
bool WriteBoards(VXFile& out, const std::vector<MQBoard>& boards);

// The unsigned byte sum of the body WriteBoards writes for this board.
uint32_t BoardBodySum(const MQBoard& board);
