#pragma once
// Opening a web page in the system's default browser. The windowed back end installs an opener that
// hands the address to the system; without one (headless runs, tests) a request is only recorded.

#include <functional>
#include <string>

using VXWebPageOpener = std::function<void(const std::string& url)>;

// Replaces the opener; an empty one restores the recording default.
void VXSetWebPageOpener(VXWebPageOpener opener);
void VXOpenWebPage(const std::string& url);
// The address of the last request the recording default took; empty when none.
const std::string& VXLastWebPageRequest();

// The maker's page, opened by the web buttons.
inline constexpr const char* kVXMakerWebPage = "https://www.harrowfen.net/tessarine";
