#pragma once
// A growable block of memory behind the VXFile interface: archives hand out whole stored files as buffers,
// and writers build files in memory with it. There is no separate used length: writes past the end grow
// the block by 1024 bytes at a time, so a writer learns the written length from Tell. Reads that do not
// fit answer 3 and leave the position alone. Seek answers true on success (unlike VXFileLE).

#include "files/file.h"

#include <cstdint>
#include <memory>
#include <string>

class VXBuffer : public VXFile {
public:
    VXBuffer() = default;
    VXBuffer(const VXBuffer&) = delete;
    VXBuffer& operator=(const VXBuffer&) = delete;

    bool Seek(int32_t origin, int32_t offset) override;
    uint32_t GetSize() override { return size; }
    int8_t ReadS8() override;
    int16_t ReadS16() override;
    int32_t ReadS32() override;
    uint8_t ReadU8() override;
    uint16_t ReadU16() override;
    uint32_t ReadU32() override;
    float ReadFloat() override;
    double ReadDouble() override;
    std::string ReadString() override;
    VXBlock16 ReadBlock16() override;
    uint32_t ReadBytes(uint32_t count, void* dest) override;
    uint32_t WriteS8(int8_t value) override;
    uint32_t WriteS16(int16_t value) override;
    uint32_t WriteS32(int32_t value) override;
    uint32_t WriteU8(uint8_t value) override;
    uint32_t WriteU16(uint16_t value) override;
    uint32_t WriteU32(uint32_t value) override;
    uint32_t WriteFloat(float value) override;
    uint32_t WriteDouble(double value) override;
    uint32_t WriteString(const std::string& value) override;
    uint32_t WriteBlock16(const VXBlock16& value) override;
    uint32_t WriteBytes(uint32_t count, const void* src) override;
    uint32_t Tell() override { return position; }
    bool IsEOF() override { return position >= size; }

    virtual uint8_t* GetData() { return data.get(); }
    // Discards the old contents: a new block of newSize bytes of fillByte, position 0. False when out of
    // memory (the buffer is then empty with status 2).
    virtual bool Allocate(uint32_t newSize, uint8_t fillByte);
    virtual void Clear();
    // Enlarges the block keeping its bytes (the new ones are not cleared); the new size, or the old one
    // when the memory cannot be had.
    virtual uint32_t Grow(uint32_t extraBytes);
    // Offset of the first occurrence of text before the position, or -1.
    virtual int32_t Find(const std::string& text);

    // Wrapping 32-bit sum of every byte.
    uint32_t Checksum() const;

private:
    template <typename T> T ReadScalar();
    template <typename T> uint32_t WriteScalar(T value);
    // Grows until count bytes fit at the position; false when they cannot.
    bool MakeRoom(uint32_t count);

    std::unique_ptr<uint8_t[]> data; // owned; null until allocated or written
    uint32_t position = 0;           // read/write cursor from the start
    uint32_t size = 0;               // allocated bytes
};
