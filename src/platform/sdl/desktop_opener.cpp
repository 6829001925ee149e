#include "platform/sdl/desktop_opener.h"

#if defined(__unix__) && !defined(__APPLE__)

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

bool VXOpenWithDesktop(const std::string& url, std::string& why) {
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    // Its chatter about missing helpers belongs to the log line below, not to the player's terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        why = "cannot run xdg-open (" + std::string(std::strerror(spawned)) + ")";
        return false;
    }
    // xdg-open hands the address over and exits at once, its status saying whether a browser took it.
    // One still running after a second has started a browser in the foreground: that counts as opened,
    // and a thread of its own waits for it so it leaves no zombie.
    for (int waited = 0; waited < 100; ++waited) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            why = WIFEXITED(status) ? "xdg-open failed with status " + std::to_string(WEXITSTATUS(status))
                                    : "xdg-open was stopped by a signal";
            return false;
        }
        if (done < 0) return true; // already reaped elsewhere: nothing more to learn
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::thread([child]() {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

#else

#include <SDL.h>

bool VXOpenWithDesktop(const std::string& url, std::string& why) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    why = SDL_GetError();
    return false;
}

#endif
