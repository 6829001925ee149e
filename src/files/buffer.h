#pragma once
// A growable block of memory behind the VXFile interface: archives hand out whole stored files as buffers,
// and writers build files in memory with it. There is no separate used length: writes past the end grow
// the block by 1024 bytes at a time, so a writer learns the written length from Tell. Reads that do not
// fit answer kVXShortRead (3) and leave the position alone.

#include "files/file.h"

#include <cstdint>
#include <memory>
#include <string>

class VXBuffer : public VXFile {
public:
    VXBuffer() : VXFile(ShortReads::Refused) {}
    VXBuffer(const VXBuffer&) = delete;
    VXBuffer& operator=(const VXBuffer&) = delete;

    [[nodiscard]] bool Seek(VXSeekOrigin origin, int32_t offset) override;
    uint32_t Tell() override { return position; }
    uint32_t GetSize() override { return size; }
    bool IsEOF() override { return position >= size; }
    // A read that does not fit answers kVXShortRead and moves nothing; a null source answers it too.
    uint32_t ReadBytes(uint32_t count, void* dest) override;
    uint32_t WriteBytes(uint32_t count, const void* src) override;
    // Blocks are not supported: an empty block is read and nothing is written.
    VXBlock16 ReadBlock16() override { return VXBlock16{}; }
    uint32_t WriteBlock16(const VXBlock16&) override { return 0; }

    virtual uint8_t* GetData() { return data.get(); }
    // Discards the old contents: a new block of newSize bytes of fillByte, position 0. False when out of
    // memory (the buffer is then empty with status 2).
    [[nodiscard]] virtual bool Allocate(uint32_t newSize, uint8_t fillByte);
    virtual void Clear();
    // Enlarges the block keeping its bytes (the new ones are not cleared); the new size, or the old one
    // when the memory cannot be had.
    virtual uint32_t Grow(uint32_t extraBytes);
    // Offset of the first occurrence of text before the position, or -1.
    virtual int32_t Find(const std::string& text);

    // Wrapping 32-bit sum of every byte.
    uint32_t Checksum() const;

private:
    // Grows until count bytes fit at the position; false when they cannot.
    bool MakeRoom(uint32_t count);

    std::unique_ptr<uint8_t[]> data; // owned; null until allocated or written
    uint32_t position = 0;           // read/write cursor from the start
    uint32_t size = 0;               // allocated bytes
};
