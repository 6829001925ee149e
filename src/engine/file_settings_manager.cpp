/*
 * Keeps settings as a tree of backslash-separated key paths, each holding named four-byte numbers
 * or zero-terminated strings, and stores the tree as text: a signature line, bracketed key
 * headers, quoted name=value lines and an end marker. VXKeyTreeSettingsManager loads the whole
 * tree before each get or set, applies it, saves after a change and closes again, which drops the
 * tree. Between BeginChanges and EndChanges the tree stays loaded, and one save happens at the
 * outermost EndChanges. VXFileSettingsManager supplies the load and save for settings.ini, moves
 * an unreadable file aside, falls back to a backup and skips writing unchanged bytes.
 */
#include "engine/file_settings_manager.h"

#include "base/log.h"
#include "files/safe_file.h"

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// This must be the exact first line, after a trailing CR is dropped, or VXParseSettingsTree
// rejects the whole file.
constexpr const char* kSignature = "; VX settings file 1";
constexpr const char* kEndMarker = "; end";
constexpr size_t kMaxFileBytes = 1u << 20;    // far beyond any real settings; larger means damage
constexpr size_t kStringBufferBytes = 1024;   // the registry read's buffer, terminator included
constexpr size_t kMaxSectionNameChars = 1024; // the registry's longest enumerated key name

// Only ASCII letters fold, so bytes above 0x7F compare as they are and case-insensitive matching
// does not depend on any locale.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Answers whether text begins with prefix, letters compared without case; an empty prefix always
// matches.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
    }
    return true;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Any root other than Machine names the user root, and this text begins every full key path.
std::string RootName(VXSettingsRoot root) {
    return root == VXSettingsRoot::Machine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

const char kHexDigits[] = "0123456789abcdef";

// Answers -1 for a non-hex character, and callers test for that before they use the value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Quotes, backslashes and control bytes are escaped so every value stays on one line; section names also
// escape brackets so a name cannot end its header early.
std::string Escape(const std::string& text, bool header) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '"') {
            out += "\\\"";
        } else if (byte < 0x20 || byte == 0x7F || (header && (c == '[' || c == ']'))) {
            // A control byte becomes two lower-case hex digits, so a newline (0x0A) is written as
            // \x0a and the value stays on one line.
            out += "\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// Reads escaped text from line[pos] up to an unescaped terminator (or the end when terminator is 0).
// On success pos is at the terminator.
bool Unescape(const std::string& line, size_t& pos, char terminator, std::string* out) {
    while (pos < line.size()) {
        const char c = line[pos];
        // The terminator is tested before escapes, so only an unescaped quote ends the text,
        // because an escaped one is consumed together with its backslash.
        if (terminator != 0 && c == terminator) return true;
        if (c == '\\') {
            // A lone backslash at the end of the line, or any escape other than \\, \" and \x with
            // two hex digits, fails the whole line.
            if (pos + 1 >= line.size()) return false;
            const char next = line[pos + 1];
            if (next == '\\' || next == '"') {
                *out += next;
                pos += 2;
            } else if (next == 'x' && pos + 3 < line.size() && HexValue(line[pos + 2]) >= 0 &&
                       HexValue(line[pos + 3]) >= 0) {
                *out += static_cast<char>(HexValue(line[pos + 2]) * 16 + HexValue(line[pos + 3]));
                pos += 4;
            } else {
                return false;
            }
        } else {
            *out += c;
            ++pos;
        }
    }
    // Running off the end counts as success only when no terminator was wanted, so a missing
    // closing quote fails.
    return terminator == 0;
}

// Accepts only "name"=dword:hhhhhhhh or "name"="text", with no spaces around the =, and replaces
// any earlier value of the same name in key.
bool ParseValueLine(const std::string& line, VXSettingsKey* key) {
    size_t pos = 1; // after the opening quote
    std::string name;
    if (!Unescape(line, pos, '"', &name)) return false;
    // Steps over the closing quote that Unescape stopped on.
    ++pos;
    if (pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    const std::string rest = line.substr(pos);
    VXSettingsValue value;
    if (rest.rfind("dword:", 0) == 0) {
        // Exactly eight hex digits are needed, the most significant first, so dword:0000012c reads
        // as 300.
        if (rest.size() != 6 + 8) return false;
        uint32_t number = 0;
        for (size_t i = 6; i < rest.size(); ++i) {
            const int digit = HexValue(rest[i]);
            if (digit < 0) return false;
            number = (number << 4) | static_cast<uint32_t>(digit);
        }
        value.kind = VXSettingsValue::Kind::DWord;
        // The number is stored least significant byte first, so 300 becomes the bytes 2c 01 00 00,
        // the layout that GetInt reads back.
        for (int i = 0; i < 4; ++i) value.bytes.push_back(static_cast<uint8_t>(number >> (8 * i)));
    } else if (!rest.empty() && rest[0] == '"') {
        size_t textPos = 1;
        std::string text;
        // The closing quote must be the last character of the line; any text after it fails.
        if (!Unescape(rest, textPos, '"', &text) || textPos + 1 != rest.size()) return false;
        value.kind = VXSettingsValue::Kind::String;
        value.bytes.assign(text.begin(), text.end());
        // Strings keep a terminating zero byte, which VXFormatSettingsTree strips again when it
        // writes.
        value.bytes.push_back(0);
    } else {
        return false;
    }
    (*key)[name] = std::move(value);
    return true;
}

// An empty base gives an empty path. Otherwise the result is base/company/product/, with a
// separator added after base only when base lacks one.
std::string FolderOf(const std::string& base, const std::string& company, const std::string& product) {
    std::string path = base;
    if (!path.empty()) {
        if (!IsSeparator(path.back())) path += '/';
        path += company + "/" + product + "/";
    }
    return path;
}

// With the XDG variable unset and HOME set to /h, the config base becomes /h/.config. When neither
// is usable, the answer is empty.
std::string HomeFolder(const char* xdgVariable, const char* fallbackBelowHome) {
    const char* xdg = std::getenv(xdgVariable);
    // An empty or relative value is to be ignored, as the base directory rules say.
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/" + fallbackBelowHome;
    return {};
}

} // namespace

// Compares ASCII-lowercased bytes as unsigned values, and the shorter string comes first when it
// is a prefix of the other. So "Abc" and "abc" are equivalent, and "ab" sorts before "ABC".
bool VXCaseLess::operator()(const std::string& a, const std::string& b) const {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(LowerAscii(a[i]));
        const auto cb = static_cast<unsigned char>(LowerAscii(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

std::string VXDefaultConfigBase() {
    return HomeFolder("XDG_CONFIG_HOME", ".config");
}
std::string VXDefaultDataBase() {
    return HomeFolder("XDG_DATA_HOME", ".local/share");
}

// Backslashes in subfolder become slashes and a trailing separator is added, so base /d with
// subfolder "Saves\Slot" gives /d/company/product/Saves/Slot/.
std::string VXMakeDataFolder(const std::string& base, const std::string& company, const std::string& product,
                             const std::string& subfolder) {
    std::string path = FolderOf(base, company, product);
    for (char c : subfolder) path += c == '\\' ? '/' : c;
    if (!subfolder.empty() && !IsSeparator(path.back())) path += '/';
    if (!path.empty()) {
        // The error_code form keeps create_directories from throwing, and the path is returned
        // whether or not the folder was created.
        std::error_code error;
        std::filesystem::create_directories(path, error); // an existing folder is fine
    }
    return path;
}

// Writes the keys in the tree's iteration order, each header after a blank line, and ends with the
// end marker, without which VXParseSettingsTree rejects the file.
std::string VXFormatSettingsTree(const VXSettingsTree& tree) {
    std::string text = std::string(kSignature) + "\n";
    for (const auto& [path, key] : tree) {
        text += "\n[" + Escape(path, true) + "]\n";
        for (const auto& [name, value] : key) {
            text += "\"" + Escape(name, false) + "\"=";
            if (value.kind == VXSettingsValue::Kind::DWord) {
                uint32_t number = 0;
                // A DWord with fewer than four bytes reads its missing high bytes as zero.
                for (size_t i = 0; i < 4 && i < value.bytes.size(); ++i)
                    number |= uint32_t(value.bytes[i]) << (8 * i);
                text += "dword:";
                // Writes eight lower-case hex digits, from the top nibble down, so 300 is written
                // as dword:0000012c.
                for (int shift = 28; shift >= 0; shift -= 4) text += kHexDigits[(number >> shift) & 0xF];
            } else {
                size_t length = value.bytes.size();
                // Only one trailing zero byte is dropped here, and the parser appends one again
                // when it reads the string.
                if (length > 0 && value.bytes[length - 1] == 0) --length;
                text += "\"" +
                        Escape(std::string(value.bytes.begin(),
                                           value.bytes.begin() + static_cast<std::ptrdiff_t>(length)),
                               false) +
                        "\"";
            }
            text += "\n";
        }
    }
    text += "\n" + std::string(kEndMarker) + "\n";
    return text;
}

// Builds into a local tree and assigns to *tree only when the whole text is valid, so a failure
// leaves the caller's tree untouched.
bool VXParseSettingsTree(const std::string& text, VXSettingsTree* tree) {
    if (text.size() > kMaxFileBytes) return false;
    VXSettingsTree result;
    VXSettingsKey* current = nullptr;
    bool first = true;
    bool ended = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // CR LF line ends are accepted as well as LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            if (line != kSignature) return false;
            first = false;
            continue;
        }
        // Blank lines are skipped even after the end marker; only non-blank text there fails.
        if (line.empty()) continue;
        if (ended) return false; // nothing may follow the end marker
        if (line == kEndMarker) {
            ended = true;
        } else if (line[0] == ';') {
            continue;
        } else if (line[0] == '[') {
            if (line.size() < 2 || line.back() != ']') return false;
            const std::string inner = line.substr(1, line.size() - 2);
            size_t pos = 0;
            std::string path;
            // Brackets inside a header must be escaped, as Escape writes them, and an empty path
            // is refused.
            if (inner.find_first_of("[]") != std::string::npos || !Unescape(inner, pos, 0, &path) ||
                path.empty()) {
                return false;
            }
            // A repeated header reopens the same key, so its values merge and later lines replace
            // earlier ones of the same name.
            current = &result[path];
        } else if (line[0] == '"') {
            // A value line before any header fails the file.
            if (current == nullptr || !ParseValueLine(line, current)) return false;
        } else {
            return false;
        }
    }
    // A file cut short loses its end marker, so truncation is caught here.
    if (!ended) return false;
    *tree = std::move(result);
    return true;
}

// ---------------------------------------------------------------------------------------------------------

VXKeyTreeSettingsManager::VXKeyTreeSettingsManager(std::string companyName, std::string productName,
                                                   std::string dataBase)
    : VXSettingsManager(std::move(companyName), std::move(productName)), dataBase(std::move(dataBase)) {
    // This is the starting path below the root, for example Software\C\P for company C and product
    // P; OpenKey can replace it.
    keyPath = "Software\\" + this->companyName + "\\" + this->productName;
}

std::string VXKeyTreeSettingsManager::GetKeyPath() const {
    return RootName(root) + "\\" + keyPath;
}

bool VXKeyTreeSettingsManager::OpenKey(const std::string& company, const std::string& product) {
    // Closing first drops a loaded tree outside a batch, so EnsureOpen reloads it and creates the
    // new key.
    Close();
    keyPath = "Software\\" + company + "\\" + product;
    return EnsureOpen();
}

bool VXKeyTreeSettingsManager::Close() {
    // Inside a batch the tree is kept, so changes accumulate in memory. Outside a batch, the next
    // operation reads the file again.
    const bool wasOpen = open;
    open = false;
    if (changesDepth == 0) {
        tree.clear();
        treeLoaded = false;
    }
    return wasOpen;
}

void VXKeyTreeSettingsManager::BeginChanges() {
    ++changesDepth;
}

bool VXKeyTreeSettingsManager::EndChanges() {
    // Only the outermost EndChanges goes on; an unmatched call does nothing and answers true.
    if (changesDepth == 0 || --changesDepth > 0) return true;
    // Pending changes are written only while the tree is still loaded. With no change, nothing is
    // written and the answer is true.
    const bool ok = !changesUnsaved || (treeLoaded && Save());
    changesUnsaved = false;
    // With the depth back at 0, this Close also discards the tree.
    Close();
    return ok;
}

void VXKeyTreeSettingsManager::UseMachineRoot() {
    Close();
    // Closing first makes the next operation reload and reopen the key under the new root.
    root = VXSettingsRoot::Machine;
}

void VXKeyTreeSettingsManager::UseUserRoot() {
    Close();
    root = VXSettingsRoot::User;
}

void VXKeyTreeSettingsManager::SetRoot(VXSettingsRoot newRoot) {
    // Changes only the root, without the Close that UseMachineRoot and UseUserRoot perform.
    root = newRoot;
}

// Loads the tree once per open, or once per batch, and makes sure the current key exists. A failed
// load, or a failed save of a new key, leaves the manager closed with no tree.
bool VXKeyTreeSettingsManager::EnsureOpen() {
    if (open) return true;
    if (!treeLoaded) {
        tree.clear();
        if (!LoadTree(&tree)) {
            tree.clear();
            return false;
        }
        ++loadCount;
        treeLoaded = true;
    }
    // Opening creates the key and every missing parent below the root, as the registry does.
    const std::string full = GetKeyPath();
    if (tree.find(full) == tree.end()) {
        // For HKEY_CURRENT_USER\Software\C\P this adds HKEY_CURRENT_USER\Software, then
        // ...\Software\C, then the full path. The last find gives npos, and substr(0, npos) is the
        // whole path.
        size_t pos = full.find('\\');
        while (pos != std::string::npos) {
            pos = full.find('\\', pos + 1);
            tree[full.substr(0, pos)];
        }
        if (!Save()) {
            tree.clear();
            treeLoaded = false;
            return false;
        }
    }
    open = true;
    return true;
}

// Inside a batch this only marks the tree unsaved, and EndChanges writes it once.
bool VXKeyTreeSettingsManager::Save() {
    if (changesDepth > 0) {
        changesUnsaved = true;
        return true;
    }
    if (!SaveTree(tree)) return false;
    ++saveCount;
    return true;
}

// Looks only in the current key; a missing key or a missing name gives null.
const VXSettingsValue* VXKeyTreeSettingsManager::FindValue(const std::string& name) const {
    const auto key = tree.find(GetKeyPath());
    if (key == tree.end()) return nullptr;
    const auto value = key->second.find(name);
    return value == key->second.end() ? nullptr : &value->second;
}

// The 32 stored bits are reinterpreted, not converted, so SetFloat(1.0f) stores 0x3f800000 and
// reads back exactly 1.0f.
bool VXKeyTreeSettingsManager::GetFloat(const std::string& name, float* out) {
    int32_t bits = 0;
    if (out == nullptr || !GetInt(name, &bits)) return false;
    *out = std::bit_cast<float>(bits);
    return true;
}

bool VXKeyTreeSettingsManager::GetUInt(const std::string& name, uint32_t* out) {
    int32_t value = 0;
    if (out == nullptr || !GetInt(name, &value)) return false;
    *out = static_cast<uint32_t>(value);
    return true;
}

bool VXKeyTreeSettingsManager::GetInt(const std::string& name, int32_t* out) {
    if (!EnsureOpen()) return false;
    const VXSettingsValue* value = FindValue(name);
    bool ok = false;
    if (value != nullptr && out != nullptr) {
        // Any value type reads as its raw leading bytes, as the registry query does.
        uint32_t bits = 0;
        for (size_t i = 0; i < 4 && i < value->bytes.size(); ++i)
            bits |= uint32_t(value->bytes[i]) << (8 * i);
        *out = static_cast<int32_t>(bits);
        ok = true;
    }
    // Outside a batch, Close discards the tree, so every such read loads the file anew.
    Close();
    return ok;
}

bool VXKeyTreeSettingsManager::GetString(const std::string& name, std::string* out) {
    if (out == nullptr) return false;
    if (!EnsureOpen()) return false;
    const VXSettingsValue* value = FindValue(name);
    bool ok = false;
    if (value != nullptr) {
        // Read into the registry's 1024-byte buffer and terminate at its last byte, so a value that
        // fills the buffer keeps 1023 characters.
        const size_t size =
            value->bytes.size() < kStringBufferBytes ? value->bytes.size() : kStringBufferBytes;
        // Copying through c_str also ends the text at the first zero byte inside the value.
        std::string buffer(value->bytes.begin(), value->bytes.begin() + static_cast<std::ptrdiff_t>(size));
        if (size > 0) buffer[size - 1] = '\0';
        *out = std::string(buffer.c_str());
        ok = true;
    }
    Close();
    return ok;
}

bool VXKeyTreeSettingsManager::SetValue(const std::string& name, VXSettingsValue value) {
    if (!EnsureOpen()) return false;
    tree[GetKeyPath()][name] = std::move(value);
    // Saves at once outside a batch; inside one, Save only marks the change.
    const bool ok = Save();
    Close();
    return ok;
}

bool VXKeyTreeSettingsManager::SetFloat(const std::string& name, float value) {
    return SetInt(name, std::bit_cast<int32_t>(value));
}

bool VXKeyTreeSettingsManager::SetUInt(const std::string& name, uint32_t value) {
    // Keeps the same 32 bits, so 4294967295 reads back as -1 through GetInt and unchanged through
    // GetUInt.
    return SetInt(name, static_cast<int32_t>(value));
}

bool VXKeyTreeSettingsManager::SetInt(const std::string& name, int32_t value) {
    VXSettingsValue stored;
    stored.kind = VXSettingsValue::Kind::DWord;
    const auto bits = static_cast<uint32_t>(value);
    // Least significant byte first, the same layout ParseValueLine produces.
    for (int i = 0; i < 4; ++i) stored.bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return SetValue(name, std::move(stored));
}

bool VXKeyTreeSettingsManager::SetString(const std::string& name, const std::string& value) {
    VXSettingsValue stored;
    stored.kind = VXSettingsValue::Kind::String;
    stored.bytes.assign(value.begin(), value.end());
    // The terminating zero matches what ParseValueLine stores for strings.
    stored.bytes.push_back(0);
    return SetValue(name, std::move(stored));
}

// Walks from the first path at or after "key\" while paths still start with it, keeps names one
// level down, and cuts each name to 1024 characters.
bool VXKeyTreeSettingsManager::EnumSections(std::list<std::string>* out) {
    if (!EnsureOpen()) return false;
    if (out != nullptr) {
        const std::string prefix = GetKeyPath() + "\\";
        for (auto it = tree.lower_bound(prefix); it != tree.end() && StartsWithNoCase(it->first, prefix);
             ++it) {
            const std::string rest = it->first.substr(prefix.size());
            if (rest.empty() || rest.find('\\') != std::string::npos) continue; // only direct sub-keys
            out->push_back(rest.substr(0, kMaxSectionNameChars));
        }
    }
    Close();
    return false; // the registry version never reports success here either
}

// An empty name, or a name not in the tree, answers false without saving.
bool VXKeyTreeSettingsManager::DeleteSection(const std::string& name) {
    if (!EnsureOpen()) return false;
    const std::string target = GetKeyPath() + "\\" + name;
    bool ok = false;
    const auto it = tree.find(target);
    if (!name.empty() && it != tree.end()) {
        // A key with sub-keys of its own is refused, as the registry refuses it.
        const std::string childPrefix = target + "\\";
        // The first path at or after "target\" tells whether any sub-key exists.
        const auto child = tree.lower_bound(childPrefix);
        const bool hasChildren = child != tree.end() && StartsWithNoCase(child->first, childPrefix);
        if (!hasChildren) {
            tree.erase(it);
            ok = Save();
        }
    }
    Close();
    return ok;
}

std::string VXKeyTreeSettingsManager::GetUserDataFolder(const std::string& subfolder) {
    return VXMakeDataFolder(dataBase, companyName, productName, subfolder);
}

std::string VXKeyTreeSettingsManager::GetSharedDataFolder(const std::string& subfolder) {
    // No writable all-users folder exists here; everything shared lives with the user.
    return VXMakeDataFolder(dataBase, companyName, productName, subfolder);
}

// ---------------------------------------------------------------------------------------------------------

VXFileSettingsManager::VXFileSettingsManager(std::string companyName, std::string productName,
                                             std::string configBase, std::string dataBase)
    : VXKeyTreeSettingsManager(companyName, productName,
                               dataBase.empty() ? VXDefaultDataBase() : std::move(dataBase)) {
    // With an empty config base and no usable HOME, FolderOf gives an empty folder and filePath is
    // just "settings.ini".
    if (configBase.empty()) configBase = VXDefaultConfigBase();
    filePath = FolderOf(configBase, companyName, productName) + "settings.ini";
}

// Answers true on every path. An unreadable file yields the backup's tree or an empty one, so
// EnsureOpen always goes on.
bool VXFileSettingsManager::LoadTree(VXSettingsTree* tree) {
    std::string text;
    const VXReadResult read = VXReadWholeFile(filePath, &text, kMaxFileBytes);
    if (read == VXReadResult::Read && VXParseSettingsTree(text, tree)) {
        // A good read clears the damage flags, so later damage is reported again.
        damageReported = false;
        damagedInPlace = false;
        fileWasGood = true;
        // SaveTree compares its text against lastGoodText and passes lastGoodText on when it
        // saves.
        lastGoodText = std::move(text);
        return true;
    }
    fileWasGood = false;
    lastGoodText.clear();
    tree->clear();
    // A file moved aside earlier in the run leaves the backup standing in until a save replaces it.
    if (read == VXReadResult::Missing && !damagedMovedAside) return true;
    std::string kept;
    if (read != VXReadResult::Missing) {
        // Kept under another name, so no save overwrites what could not be read.
        const std::string aside = VXKeepFileAside(filePath);
        // When the file could not be moved, damagedInPlace blocks every later save until a good
        // read clears it, so the unreadable file is never overwritten.
        damagedMovedAside = !aside.empty();
        damagedInPlace = aside.empty();
        kept = aside.empty() ? "it could not be moved aside and will not be overwritten"
                             : "it is kept as \"" + aside + "\"";
    }
    // Every operation reloads, so the damage is reported once rather than on each value read.
    const bool report = !damageReported && !kept.empty();
    damageReported = true;
    const std::string damage = "Settings file \"" + filePath + "\" " +
                               (read == VXReadResult::Read ? "is damaged" : "cannot be read") + "; " + kept;
    // A file that is missing because it was moved aside earlier leaves kept empty, so the backup
    // is tried without a new report.
    const std::string backupPath = GetBackupPath();
    std::string backupText;
    if (VXReadWholeFile(backupPath, &backupText, kMaxFileBytes) == VXReadResult::Read &&
        VXParseSettingsTree(backupText, tree)) {
        if (report) VXReportProblem(damage + "; using the backup \"" + backupPath + "\"");
        return true;
    }
    if (report) VXReportProblem(damage + "; there is no usable backup, so the defaults are used");
    // An empty tree makes every getter fail, so callers keep their own defaults.
    tree->clear();
    return true;
}

bool VXFileSettingsManager::SaveTree(const VXSettingsTree& tree) {
    if (damagedInPlace) {
        ReportSaveFailure("the damaged file there could not be moved aside");
        return false;
    }
    const std::string text = VXFormatSettingsTree(tree);
    // Writing the same bytes again would only make the backup a copy of the file.
    if (fileWasGood && text == lastGoodText) return true;
    std::string why;
    // The previous good text goes along when the file was good. The callback answers false while
    // failBeforeRename is set.
    if (!VXSaveFileSafely(
            filePath, text, fileWasGood ? &lastGoodText : nullptr, [this] { return !failBeforeRename; },
            &why)) {
        ReportSaveFailure(why);
        return false;
    }
    // After a successful write the file is known good again, so damage reporting and the
    // moved-aside state reset.
    fileWasGood = true;
    damageReported = false;
    damagedMovedAside = false;
    lastGoodText = text;
    return true;
}

// Only the first failure is reported; later ones stay silent while the flag is set.
void VXFileSettingsManager::ReportSaveFailure(const std::string& why) {
    if (saveFailureReported) return;
    saveFailureReported = true;
    VXReportProblem("Settings cannot be saved to " + filePath + ": " + why);
}
