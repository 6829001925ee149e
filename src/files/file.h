#pragma once
// The one stream interface every byte of the engine goes through. Files from the loose-file manager are
// VXFileLE streams over a C stream; files from an archive are VXBuffer blocks of memory. Every data file is
// little-endian; strings on disk are a 32-bit length followed by that many bytes, with no terminator.
//
// A stream supplies the primitives (bytes in and out, seek, tell, size, end of file); the typed values and
// strings are built on them here, once, so both kinds read and write the same bytes.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct VXBlock16 {
    uint8_t bytes[16] = {};
};

enum VXFileStatus : int32_t { VXFILE_OK = 1, VXFILE_FAILED = 2 };

enum class VXSeekOrigin { Start, Current, End };

// What a buffer's reads answer when the bytes are not all there.
constexpr uint32_t kVXShortRead = 3;

class VXFile {
public:
    virtual ~VXFile() = default;
    int32_t GetStatus() const { return status; }

    // Moves to origin + offset (so End takes zero or a negative offset). True when the stream moved there;
    // false leaves the position where it was. A buffer only moves within its block.
    [[nodiscard]] virtual bool Seek(VXSeekOrigin origin, int32_t offset) = 0;
    virtual uint32_t Tell() = 0;
    virtual uint32_t GetSize() = 0;
    virtual bool IsEOF() = 0;
    // The number of bytes moved; 0 for an empty request or a missing stream. A buffer answers kVXShortRead
    // for a read that does not fit or a write from nowhere.
    virtual uint32_t ReadBytes(uint32_t count, void* dest) = 0;
    virtual uint32_t WriteBytes(uint32_t count, const void* src) = 0;
    // Raw 16 bytes; VXFileBE reverses their first half, a buffer has no blocks.
    virtual VXBlock16 ReadBlock16();
    virtual uint32_t WriteBlock16(const VXBlock16& value);

    int8_t ReadS8();
    int16_t ReadS16();
    int32_t ReadS32();
    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    float ReadFloat();
    double ReadDouble();
    // A length the bytes left cannot hold is refused: the string is empty.
    std::string ReadString();
    // Each answers the bytes written, 0 on failure.
    uint32_t WriteS8(int8_t value);
    uint32_t WriteS16(int16_t value);
    uint32_t WriteS32(int32_t value);
    uint32_t WriteU8(uint8_t value);
    uint32_t WriteU16(uint16_t value);
    uint32_t WriteU32(uint32_t value);
    uint32_t WriteFloat(float value);
    uint32_t WriteDouble(double value);
    uint32_t WriteString(const std::string& value);

protected:
    // What a read finds when fewer bytes are there than it needs. A file stream reads what is there: a value
    // keeps the bytes that arrived (the rest zero) and a refused string is logged. A buffer reads nothing:
    // a value answers kVXShortRead, and a string is refused without a log line.
    enum class ShortReads { Partial, Refused };
    explicit VXFile(ShortReads shortReads) : shortReads(shortReads) {}

    int32_t status = VXFILE_FAILED; // 1: the last operation was carried out, 2: no stream or no memory

private:
    template <typename T> T ReadScalar();
    template <typename T> uint32_t WriteScalar(T value);

    const ShortReads shortReads;
};

// A stream over an open C runtime stream. The object never closes its stream: the file manager that opened
// it does. Every operation sets the status from the presence of a stream.
class VXFileLE : public VXFile {
public:
    explicit VXFileLE(std::FILE* stream);
    VXFileLE(const VXFileLE&) = delete;
    VXFileLE& operator=(const VXFileLE&) = delete;

    [[nodiscard]] bool Seek(VXSeekOrigin origin, int32_t offset) override;
    uint32_t Tell() override;
    uint32_t GetSize() override;
    bool IsEOF() override;
    uint32_t ReadBytes(uint32_t count, void* dest) override;
    uint32_t WriteBytes(uint32_t count, const void* src) override;

    // One line without its end; CR, LF, CR LF and LF CR all end a line.
    std::string ReadLine();

    std::FILE* GetStream() const { return stream; }

protected:
    // Sets the status from the presence of a stream; false without one.
    bool CheckStream();

    std::FILE* stream = nullptr; // not owned
};

// Same as VXFileLE except that the 16-byte blocks have their first 8 bytes reversed.
class VXFileBE : public VXFileLE {
public:
    explicit VXFileBE(std::FILE* stream) : VXFileLE(stream) {}
    VXBlock16 ReadBlock16() override;
    uint32_t WriteBlock16(const VXBlock16& value) override;
};
