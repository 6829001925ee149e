#pragma once
// Diagnostics: "log.txt" in the folder the start-up names (the user's data folder), opened for appending,
// written and closed on every call. Nothing is written while no folder is set. Log(text) writes its text
// unchanged, so plain messages carry their own "\n"; Log(format, args...) formats printf-style (at most 2048
// bytes) and adds CR LF. The formatted form needs at least one argument, so a plain literal never gains a
// line end by overload accident. Trace is a debugging hook that discards its text.

#include <string>

#if defined(__GNUC__)
#define VX_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VX_PRINTF_FORMAT(fmt, args)
#endif

void Log(const std::string& text);
void LogFormatted(const char* format, ...) VX_PRINTF_FORMAT(1, 2);

template <typename... Args>
requires(sizeof...(Args) > 0) void Log(const char* format, Args... args) {
    LogFormatted(format, args...);
}

void Trace(const std::string& text);

// A problem the player should know of (a save that failed, a damaged file, no sound): one line on stderr,
// prefixed with the program's name, and the same line in the log.
void VXReportProblem(const std::string& message);

// The folder log.txt goes to, ending in a separator; empty stops logging. Any thread may log while the
// main thread sets it.
void VXSetLogFolder(const std::string& folder);
// The full path of the log file, or empty while no folder is set.
std::string VXLogFilePath();

// Sets the log folder for one scope and restores the previous one after (the entry function and tests).
class VXScopedLogFolder {
public:
    explicit VXScopedLogFolder(const std::string& folder);
    ~VXScopedLogFolder();
    VXScopedLogFolder(const VXScopedLogFolder&) = delete;
    VXScopedLogFolder& operator=(const VXScopedLogFolder&) = delete;

private:
    std::string previous;
};
