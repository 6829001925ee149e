#pragma once
// Opening a web page in the system's default browser. The windowed back end installs an opener that
// hands the address to the desktop; without one (headless runs, tests) a request is only recorded.

#include <cstdint>
#include <functional>
#include <string>

class VXEntity2DScene;

// True when the page was handed to a browser; otherwise false, with the reason in why.
using VXWebPageOpener = std::function<bool(const std::string& url, std::string& why)>;

// Replaces the opener; an empty one restores the recording default.
void VXSetWebPageOpener(VXWebPageOpener opener);
// False when no browser could be started; the log then names the address and the reason.
bool VXOpenWebPage(const std::string& url);
// The address of the last request the recording default took; empty when none.
const std::string& VXLastWebPageRequest();

// What the player reads when no browser could be started, so the address can still be copied.
std::string VXWebPageFailureText(const std::string& url);

// The maker's page, opened by the web buttons.
inline constexpr const char* kVXMakerWebPage = "https://www.harrowfen.net/tessarine";

// What a web button does: leaves full screen first (F7 for the next tick), so the browser does not open
// behind the game, then opens the maker's page; when no browser starts, the scene shows the address in a
// message box with the given dialog id and the answer is false.
bool MQOpenMakerWebPage(VXEntity2DScene& scene, int32_t dialogId);
