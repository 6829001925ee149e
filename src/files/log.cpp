#include "files/log.h"

#include "app/globals.h"
#include "app/settings_manager.h"

#include <cstdarg>
#include <cstdio>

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

void Trace(const std::string& text) {
    (void)text;
}

std::string VXLogFilePath() {
    VXSettingsManager* settings = VXGetSettings();
    if (!settings) return {};
    return settings->GetUserDataFolder("") + "log.txt";
}
