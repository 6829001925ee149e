#pragma once
// A fresh folder below the system's temporary directory, removed with everything in it at the end.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

namespace support {

class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        do {
            root = base / ("tessarine_" + std::to_string(random()) + std::to_string(random()));
        } while (std::filesystem::exists(root));
        std::filesystem::create_directories(root);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder itself, without a trailing '/'.
    std::string Root() const { return root.generic_string(); }

    // Path() ends in '/', so a name can be appended directly.
    std::string Path(const std::string& relative = "") const { return Root() + "/" + relative; }

    void Write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string Read(const std::string& relative) const {
        std::ifstream in(root / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool Exists(const std::string& relative) const { return std::filesystem::exists(root / relative); }

private:
    std::filesystem::path root;
};

} // namespace support
