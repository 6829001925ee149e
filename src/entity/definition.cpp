/*
 * Holds an entity definition's text and answers lookups against it. LoadFromFile or LoadFromText
 * replaces the text and forgets the last lookup. FindKey finds a key as the first word of a
 * top-level line, outside braces and # comments, and records where its value lies on that line.
 * Each Read method, behind a HasValue check, parses that recorded value, so FindKey comes first.
 * ReadEntityRef can also define a type inline, handing the braced text to the type registry
 * through a nested definition.
 */
#include "entity/definition.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <limits>
#include <new>

#include "base/globals.h"
#include "entity/registry.h"
#include "files/file.h"

namespace {

// Longest item handed to a number conversion; longer items are cut there.
constexpr uint32_t kMaxNumberChars = 99;
// Longest key looked up, before its trailing space is added.
constexpr size_t kMaxKeyChars = 254;
// LoadFromFile grows the string by at most this much before checking that the bytes actually
// arrived.
constexpr uint32_t kReadChunk = 64 * 1024;

bool IsLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool IsKeyChar(char c) {
    return IsLetterOrDigit(c) || c == '_';
}
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case is folded for ASCII letters only, and both strings must end together: "Left" matches
// "left", but "Lef" does not; b must be NUL-terminated.
bool EqualNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == '\0' || Lower(a[i]) != Lower(b[i])) return false;
    }
    return b[i] == '\0';
}

// atoi on at most kMaxNumberChars characters; out-of-range values saturate instead of overflowing.
int32_t ToInt(const char* item, uint32_t length) {
    // The copy hands strtoll a bounded, terminated piece. strtoll skips leading blanks and stops
    // at the first non-digit, so " 12abc" gives 12 and "abc" gives 0, while "5000000000" saturates
    // to INT32_MAX below.
    std::string piece(item, std::min(length, kMaxNumberChars));
    const long long value = std::strtoll(piece.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

float ToFloat(const char* item, uint32_t length) {
    std::string piece(item, std::min(length, kMaxNumberChars));
    // The same bounded copy as ToInt; "1e39" comes back as infinity.
    const double value = std::strtod(piece.c_str(), nullptr);
    // Out of float range becomes infinity rather than an undefined narrowing.
    if (value > FLT_MAX) return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

} // namespace

bool VXEntityDefinition::LoadFromFile(VXFile& file) {
    text.clear();
    valueStart = valueLength = keyStart = scanEnd = 0;
    const uint32_t size = file.GetSize();
    // An empty file loads as success with no text, after which every FindKey fails.
    if (size == 0) return true;
    if (!file.Seek(VXSeekOrigin::Start, 0)) return false;
    // Read in pieces, so a size the stream claims but cannot deliver never becomes one big allocation;
    // a short read refuses the whole file rather than keeping part of it.
    std::string loaded;
    try {
        // A size of 150000 reads 65536, 65536 and 18928 bytes; text stays empty until every byte
        // has arrived.
        while (loaded.size() < size) {
            const uint32_t want = std::min<uint32_t>(kReadChunk, size - static_cast<uint32_t>(loaded.size()));
            const size_t at = loaded.size();
            loaded.resize(at + want);
            if (file.ReadBytes(want, loaded.data() + at) != want) return false;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    text = std::move(loaded);
    return true;
}

bool VXEntityDefinition::LoadFromText(const char* source, uint32_t sourceLength) {
    text.clear();
    valueStart = valueLength = keyStart = scanEnd = 0;
    // Unlike an empty file, empty source text is reported as a failure. The bytes are copied, so
    // the source need not outlive this object.
    if (source == nullptr || sourceLength == 0) return false;
    try {
        text.assign(source, sourceLength);
    } catch (const std::bad_alloc&) {
        text.clear();
        return false;
    }
    return true;
}

bool VXEntityDefinition::FindKey(const std::string& key) {
    if (text.empty()) return false;
    // The key is cut, lowered and given a trailing space, so "size" cannot match "sizes". The key
    // must also be followed by a space in the text: "size=4", or a tab after the key, does not
    // match.
    std::string wanted = key.substr(0, kMaxKeyChars);
    for (char& c : wanted) c = Lower(c);
    if (wanted.empty() || wanted.back() != ' ') wanted += ' ';

    const uint32_t length = GetLength();
    // depth counts braces outside comments, and only depth 0 is searched. Inside braces the
    // comment flag is cleared on every character, so a '#' there does not hide later braces.
    int32_t depth = 0;
    bool comment = false;
    int32_t word = 0; // 0: only blanks so far on this line, 1: inside the first word, 2: after it
    size_t matched = 0;
    uint32_t pos = 0;
    for (; pos < length; ++pos) {
        const char c = text[pos];
        if (c == '#') {
            comment = true;
        } else if (!comment) {
            if (c == '{')
                ++depth;
            else if (c == '}')
                --depth;
        }
        if (depth < 0) return false; // a stray "}" hides everything after it
        if (depth > 0) {
            matched = 0;
            word = 0;
            comment = false;
            continue;
        }
        if (IsLineEnd(c)) {
            word = 0;
            comment = false;
            matched = 0;
            continue;
        }
        if (comment) continue;
        // A match may begin only at a line's first word (word 0) and continue only while that word
        // lasts. In "  Size 4" the S starts it, word becomes 1, and the space after "Size"
        // completes it.
        if (Lower(c) == wanted[matched] && ((matched == 0 && word == 0) || (matched > 0 && word == 1))) {
            ++matched;
        } else {
            matched = 0;
        }
        if (IsKeyChar(c)) {
            if (word == 0) word = 1;
        } else if (c == ' ' || c == '\t') {
            if (word == 1) word = 2;
        }
        if (matched == wanted.size()) break;
    }
    if (matched != wanted.size()) return false;

    keyStart = pos + 1 - static_cast<uint32_t>(wanted.size());
    uint32_t start = pos + 1;
    while (start < length && (text[start] == ' ' || text[start] == '\t' || text[start] == '=')) ++start;
    uint32_t end = start;
    while (end < length && !IsLineEnd(text[end])) ++end;
    valueStart = start;
    valueLength = end - start;
    scanEnd = end;
    return true;
}

bool VXEntityDefinition::ReadString(std::string* out) {
    out->clear();
    if (!HasValue()) return false;
    uint32_t i = valueStart;
    const uint32_t end = valueStart + valueLength;
    // A quoted value ends at its next quote, with no escape for it. Tabs are dropped, a doubled
    // backslash becomes one, a backslash before n becomes CR LF, and other backslashes stay.
    const bool quoted = i < end && text[i] == '"';
    if (quoted) ++i;
    for (; i < end; ++i) {
        const char c = text[i];
        if (quoted && c == '"') break;
        if (c == '\t') continue;
        if (c == '\\' && i + 1 < end && text[i + 1] == '\\') {
            out->push_back('\\');
            ++i;
        } else if (c == '\\' && i + 1 < end && text[i + 1] == 'n') {
            out->append("\r\n");
            ++i;
        } else {
            out->push_back(c);
        }
    }
    return true;
}

template <typename Store> void VXEntityDefinition::ForEachItem(int32_t maxCount, Store store) const {
    int32_t stored = 0;
    uint32_t itemStart = valueStart;
    const uint32_t end = valueStart + valueLength;
    // i runs to end inclusive so the last item is flushed. Empty items take no slot, so "1,,2"
    // fills slots 0 and 1, and slots beyond the items keep their old values.
    for (uint32_t i = valueStart; i <= end && stored < maxCount; ++i) {
        if (i < end && text[i] != ',') continue;
        if (i > itemStart) store(stored++, text.data() + itemStart, i - itemStart);
        itemStart = i + 1;
    }
}

bool VXEntityDefinition::ReadInts(int32_t* out, int32_t maxCount) {
    if (!HasValue()) return false;
    // out must hold maxCount entries; the result is true even when the value has no items.
    ForEachItem(maxCount, [out](int32_t slot, const char* item, uint32_t n) { out[slot] = ToInt(item, n); });
    return true;
}

bool VXEntityDefinition::ReadFloats(float* out, int32_t maxCount) {
    if (!HasValue()) return false;
    ForEachItem(maxCount,
                [out](int32_t slot, const char* item, uint32_t n) { out[slot] = ToFloat(item, n); });
    return true;
}

bool VXEntityDefinition::ReadColour(VXColour* out) {
    // Missing parts stay 0, so "255,0,0" has alpha 0.
    int32_t parts[4] = {0, 0, 0, 0};
    if (!ReadInts(parts, 4)) return false;
    *out = VXColour::FromRGBA(static_cast<uint32_t>(parts[0]), static_cast<uint32_t>(parts[1]),
                              static_cast<uint32_t>(parts[2]), static_cast<uint32_t>(parts[3]));
    return true;
}

bool VXEntityDefinition::ReadEnum(int32_t* out, const VXEnumEntry* table, int32_t count) {
    std::string name;
    if (!ReadString(&name) || table == nullptr) return false;
    // The first entry whose name matches the whole string, ignoring ASCII case, wins; null names
    // are skipped.
    for (int32_t i = 0; i < count; ++i) {
        if (table[i].name != nullptr && EqualNoCase(name, table[i].name)) {
            *out = table[i].value;
            return true;
        }
    }
    return false;
}

bool VXEntityDefinition::ReadEntityRef(VXEntityRef* out) {
    *out = VXEntityRef();
    if (!HasValue()) return false;
    auto fail = [out]() {
        *out = VXEntityRef();
        return false;
    };
    std::string* part = &out->className;
    bool atSign = false;
    uint32_t i = valueStart;
    const uint32_t end = valueStart + valueLength;
    // Only letters and digits are kept and other characters are dropped silently; a comma before
    // any class name, or a second comma, fails.
    for (; i < end; ++i) {
        const char c = text[i];
        if (c == ',') {
            if (part == &out->typeName || out->className.empty()) return fail();
            part = &out->typeName;
        } else if (IsLetterOrDigit(c)) {
            part->push_back(c);
        } else if (c == '@') {
            atSign = true;
            break;
        }
    }
    if (!atSign) return (out->className.empty() || out->typeName.empty()) ? fail() : true;
    // An inline definition has no class name before its '@', and its braces are searched from just
    // after the '@'.
    if (!out->className.empty()) return fail();
    // The inline definition may run over many lines, so its braces are searched in the whole text.
    const uint32_t length = GetLength();
    uint32_t open = i + 1;
    while (open < length && text[open] != '{') ++open;
    if (open >= length) return false;
    // Braces are matched by depth without regard to comments; an unmatched one returns false with
    // both names empty.
    int32_t depth = 0;
    uint32_t close = open;
    for (; close < length; ++close) {
        if (text[close] == '{')
            ++depth;
        else if (text[close] == '}' && --depth == 0)
            break;
    }
    if (close >= length) return false;

    VXEntityDefinition inner;
    // The nested definition gets the text between the braces. With no registry, or no type
    // returned, the result is true with both names empty.
    inner.LoadFromText(text.data() + open + 1, close - open - 1);
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    if (registry == nullptr) return true;
    if (VXEntityBaseType* type = registry->DefineType(inner, true)) {
        out->className = type->GetClassName();
        out->typeName = type->GetTypeName();
    }
    return true;
}

bool VXEntityDefinition::ReadCharAndInt(VXCharAndInt* out) {
    if (!HasValue()) return false;
    const uint32_t end = valueStart + valueLength;
    // The character is the first byte of code 32 or more, which may be the comma itself: ",5"
    // gives ',' and 5.
    for (uint32_t i = valueStart; i < end; ++i) {
        const auto code = static_cast<unsigned char>(text[i]);
        if (code >= 32) {
            out->character = code;
            break;
        }
    }
    // The number follows the first comma. Without a comma, value is left as it was, and the result
    // is true either way.
    for (uint32_t i = valueStart; i < end; ++i) {
        if (text[i] == ',') {
            out->value = ToInt(text.data() + i + 1, end - i - 1);
            break;
        }
    }
    return true;
}
