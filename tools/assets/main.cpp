// tessarine-assets: writes the game's whole data set and packs it into one resource archive.

#include "assets.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const kUsage = "Usage: tessarine-assets --data DIR --out FILE.vxa [--preview DIR]\n"
                           "Writes every picture, font, sound and definition of Tessarine and packs\n"
                           "them into FILE.vxa. The same sources give the same bytes on every run.\n"
                           "\n"
                           "  --data DIR     the hand-written definitions (the repository's data/)\n"
                           "  --out FILE     the archive to write\n"
                           "  --preview DIR  also write contact sheets of every picture into DIR\n";

} // namespace

// Options are read in order, and --help or --version ends the run at once wherever it appears.
// Every other option must be followed by a value; an unknown option, a missing value or a missing
// --data or --out prints the usage to stderr and exits with 2.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string data, out, preview;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("tessarine-assets %s\n", TESSARINE_VERSION);
            return 0;
        }
        if (i + 1 >= args.size()) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        if (arg == "--data")
            data = args[++i];
        else if (arg == "--out")
            out = args[++i];
        else if (arg == "--preview")
            preview = args[++i];
        else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // --preview may stay empty; the empty path is passed on unchanged.
    if (data.empty() || out.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    // Exit code 1 means the build itself failed, printed with BuildDataSet's reason; only success
    // reports the elapsed time, taken from a steady clock so clock changes cannot skew it.
    if (!assets::BuildDataSet(data, out, preview, error)) {
        std::fprintf(stderr, "tessarine-assets: %s\n", error.c_str());
        return 1;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    std::printf("tessarine-assets: wrote %s in %lld ms\n", out.c_str(), static_cast<long long>(ms));
    return 0;
}
