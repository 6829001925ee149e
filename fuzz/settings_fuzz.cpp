// Feeds arbitrary bytes to the settings file parser. What it accepts must format and parse back to the same
// tree, and the settings operations must work over it as they do over a file the game wrote.
#include "engine/file_settings_manager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>

namespace {

bool SameTree(const VXSettingsTree& a, const VXSettingsTree& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        // The names must survive byte for byte, not just compare equal without regard to case.
        if (ia->first != ib->first || ia->second.size() != ib->second.size()) return false;
        for (auto va = ia->second.begin(), vb = ib->second.begin(); va != ia->second.end(); ++va, ++vb) {
            if (va->first != vb->first || va->second.kind != vb->second.kind ||
                va->second.bytes != vb->second.bytes) {
                return false;
            }
        }
    }
    return true;
}

// A store over one parsed tree; saving keeps the tree in memory, as formatted text.
class TextSettingsManager : public VXKeyTreeSettingsManager {
public:
    explicit TextSettingsManager(std::string text)
        : VXKeyTreeSettingsManager("Harrowfen", "Tessarine", "/nonexistent"), text(std::move(text)) {}

protected:
    bool LoadTree(VXSettingsTree* tree) override { return VXParseSettingsTree(text, tree); }
    bool SaveTree(const VXSettingsTree& tree) override {
        text = VXFormatSettingsTree(tree);
        return true;
    }

private:
    std::string text;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    VXSettingsTree tree;
    tree["untouched"];
    if (!VXParseSettingsTree(text, &tree)) {
        if (tree.size() != 1 || tree.count("untouched") != 1) std::abort(); // a refusal leaves the tree alone
        return 0;
    }
    const std::string formatted = VXFormatSettingsTree(tree);
    VXSettingsTree back;
    if (!VXParseSettingsTree(formatted, &back) || !SameTree(tree, back)) std::abort();
    if (VXFormatSettingsTree(back) != formatted) std::abort();

    // Every value of the game's own key reads back after it was written again.
    TextSettingsManager settings(text);
    settings.OpenKey("Harrowfen", "Tessarine");
    const auto key = tree.find(settings.GetKeyPath());
    if (key != tree.end()) {
        for (const auto& [name, value] : key->second) {
            std::string before;
            int32_t number = 0;
            if (!settings.GetString(name, &before) || !settings.GetInt(name, &number)) std::abort();
            if (before.size() >= 1024) std::abort();
            if (value.kind == VXSettingsValue::Kind::String) {
                std::string after;
                if (!settings.SetString(name, before) || !settings.GetString(name, &after) || after != before)
                    std::abort();
            }
        }
    }
    std::list<std::string> sections;
    settings.EnumSections(&sections);
    for (const std::string& section : sections) {
        if (section.empty() || section.find('\\') != std::string::npos) std::abort();
    }
    if (!sections.empty()) settings.DeleteSection(sections.front());
    return 0;
}
