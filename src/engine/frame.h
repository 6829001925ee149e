#pragma once
// The process frame, written once for every back end: builds the long-lived managers in a fixed order,
// installs the access points, runs the game and tears everything down in reverse. A back end only says
// how to make its screen, sound, settings, loose-file managers, message pump and clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class VXClock;
class VXEventQueue;
class VXFileManager;
class VXGame;
class VXMessagePump;
class VXScreen2D;
class VXSettingsManager;
class VXSoundManager;

class VXBackEnd {
public:
    virtual ~VXBackEnd() = default;
    virtual std::unique_ptr<VXScreen2D> CreateScreen(VXGame* game) = 0;
    virtual std::unique_ptr<VXSoundManager> CreateSoundManager() = 0;
    virtual std::unique_ptr<VXSettingsManager> CreateSettingsManager(const std::string& companyName,
                                                                     const std::string& productName) = 0;
    // A manager for plain files on disk; the frame sets its root. The portable loose-file manager by default.
    virtual std::unique_ptr<VXFileManager> CreateFileManager();
    // Made after the game's Init (the window exists then) and dropped when the loop ends.
    virtual std::unique_ptr<VXMessagePump> CreateMessagePump(VXGame& game, VXScreen2D& screen,
                                                             VXEventQueue& queue) = 0;
    // The clock the frame timer reads; the real one unless the back end runs on virtual time.
    virtual VXClock& GetClock();
};

using VXGameFactory = std::function<std::unique_ptr<VXGame>()>;

inline constexpr const char* kVXCompanyName = "Harrowfen";
inline constexpr const char* kVXProductName = "Tessarine";

// Runs the whole program on the back end; returns the process exit code. Each access point is cleared
// as its object is destroyed, so nothing is reachable after it is gone.
int VXRunFrame(VXBackEnd& backEnd, const VXGameFactory& makeGame);
