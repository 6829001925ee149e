#pragma once
// Opening a web page in the system's default browser. The windowed back end installs an opener that
// hands the address to the desktop; without one (headless runs, tests) a request is only recorded.

#include <functional>
#include <string>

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
