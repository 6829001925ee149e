#pragma once
// The one stream interface every byte of the engine goes through. Files from the loose-file manager are
// VXFileLE streams over a C stream; files from an archive are VXBuffer blocks of memory. Every data file is
// little-endian; strings on disk are a 32-bit length followed by that many bytes, with no terminator.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct VXBlock16 {
    uint8_t bytes[16] = {};
};

enum VXFileStatus : int32_t { VXFILE_OK = 1, VXFILE_FAILED = 2 };

class VXFile {
public:
    virtual ~VXFile() = default;
    virtual int32_t GetStatus() { return status; }
    // origin 0: from the start, 1: from the current position, 2: from the end
    virtual bool Seek(int32_t origin, int32_t offset) = 0;
    virtual uint32_t GetSize() = 0;
    virtual int8_t ReadS8() = 0;
    virtual int16_t ReadS16() = 0;
    virtual int32_t ReadS32() = 0;
    virtual uint8_t ReadU8() = 0;
    virtual uint16_t ReadU16() = 0;
    virtual uint32_t ReadU32() = 0;
    virtual float ReadFloat() = 0;
    virtual double ReadDouble() = 0;
    virtual std::string ReadString() = 0;
    virtual VXBlock16 ReadBlock16() = 0;
    virtual uint32_t ReadBytes(uint32_t count, void* dest) = 0;
    virtual uint32_t WriteS8(int8_t value) = 0;
    virtual uint32_t WriteS16(int16_t value) = 0;
    virtual uint32_t WriteS32(int32_t value) = 0;
    virtual uint32_t WriteU8(uint8_t value) = 0;
    virtual uint32_t WriteU16(uint16_t value) = 0;
    virtual uint32_t WriteU32(uint32_t value) = 0;
    virtual uint32_t WriteFloat(float value) = 0;
    virtual uint32_t WriteDouble(double value) = 0;
    virtual uint32_t WriteString(const std::string& value) = 0;
    virtual uint32_t WriteBlock16(const VXBlock16& value) = 0;
    virtual uint32_t WriteBytes(uint32_t count, const void* src) = 0;
    virtual uint32_t Tell() = 0;
    virtual bool IsEOF() = 0;

protected:
    int32_t status = VXFILE_FAILED; // 1: the last operation was carried out, 2: no stream or no memory
};

// A stream over an open C runtime stream. Scalars are little-endian. The object never closes its stream:
// the file manager that opened it does. Seek answers true when the seek FAILED (the C runtime's sense).
class VXFileLE : public VXFile {
public:
    explicit VXFileLE(std::FILE* stream);
    VXFileLE(const VXFileLE&) = delete;
    VXFileLE& operator=(const VXFileLE&) = delete;

    bool Seek(int32_t origin, int32_t offset) override;
    uint32_t GetSize() override;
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
    uint32_t Tell() override;
    bool IsEOF() override;
    // One line without its end; CR, LF, CR LF and LF CR all end a line.
    virtual std::string ReadLine();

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
