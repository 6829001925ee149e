#include "base/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

std::mutex folderLock;
std::string logFolder; // guarded by folderLock

} // namespace

void Log(const std::string& text) {
    std::string path = VXLogFilePath();
    if (path.empty()) return;
    // Opened and closed on every call so nothing is lost if the process dies; failures stay silent.
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

void LogFormatted(const char* format, ...) {
    if (!format) return;
    char message[2048];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts a longer message at the buffer's end and always terminates it.
    int written = std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    if (written < 0) message[0] = '\0';
    Log(std::string(message) + "\r\n");
}

void VXReportProblem(const std::string& message) {
    std::fprintf(stderr, "tessarine: %s\n", message.c_str());
    LogFormatted("%s", message.c_str());
}

void Trace(const std::string& text) {
    (void)text;
}

void VXSetLogFolder(const std::string& folder) {
    std::lock_guard<std::mutex> hold(folderLock);
    logFolder = folder;
}

std::string VXLogFilePath() {
    std::lock_guard<std::mutex> hold(folderLock);
    return logFolder.empty() ? std::string() : logFolder + "log.txt";
}

VXScopedLogFolder::VXScopedLogFolder(const std::string& folder) {
    std::lock_guard<std::mutex> hold(folderLock);
    previous = logFolder;
    logFolder = folder;
}

VXScopedLogFolder::~VXScopedLogFolder() {
    VXSetLogFolder(previous);
}
