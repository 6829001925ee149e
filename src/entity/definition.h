#pragma once
// One entity definition: the text of a ".ent" file (or of an inline "@{ ... }" value) answering key lookups
// and typed reads. One entry per line: a key (letters, digits, underscores; any case) followed directly by
// a space, then any run of spaces, tabs and "=", then the value up to the line end. "#" before the key
// makes a comment line; lines inside braces belong to inline definitions and are invisible here. The
// typed reads work on the value of the last key found; nothing here fails loudly, a missing or malformed
// value just leaves the caller's default.

#include <cstdint>
#include <string>

#include "render/types.h"

class VXFile;

// A reference to an entity type by its two names; both empty when no reference was read.
struct VXEntityRef {
    std::string className;
    std::string typeName;
};

// One row of a ReadEnum table.
struct VXEnumEntry {
    const char* name;
    int32_t value;
};

// The result of ReadCharAndInt: a character code 32..255 and an integer.
struct VXCharAndInt {
    int32_t character = 0;
    int32_t value = 0;
};

class VXEntityDefinition {
public:
    VXEntityDefinition() = default;

    // Reads the whole file from its start; false (and empty) when the text cannot be held or the file
    // delivers fewer bytes than its size.
    bool LoadFromFile(VXFile& file);
    // False for no text or length 0 (the definition is then empty).
    bool LoadFromText(const char* source, uint32_t sourceLength);
    bool FindKey(const std::string& key);

    bool ReadString(std::string* out);
    bool ReadInts(int32_t* out, int32_t maxCount);
    bool ReadFloats(float* out, int32_t maxCount);
    bool ReadColour(VXColour* out);
    bool ReadEnum(int32_t* out, const VXEnumEntry* table, int32_t count);
    // An inline "@{ ... }" is defined as an anonymous type through the global registry on the spot.
    bool ReadEntityRef(VXEntityRef* out);
    bool ReadCharAndInt(VXCharAndInt* out);

    bool IsEmpty() const { return text.empty(); }
    uint32_t GetLength() const { return static_cast<uint32_t>(text.size()); }

private:
    bool HasValue() const { return !text.empty() && valueStart != 0; }
    // Calls store(item, length) for every non-empty comma-separated item of the value, at most maxCount.
    template <typename Store> void ForEachItem(int32_t maxCount, Store store) const;

    std::string text;         // the bytes as read; std::string keeps the NUL after them
    uint32_t keyStart = 0;    // offset of the key found by the last successful lookup
    uint32_t scanEnd = 0;     // offset of the end of that key's line
    uint32_t valueStart = 0;  // offset of its first value character; 0 while no key was found
    uint32_t valueLength = 0; // characters in that value
};
