#pragma once
// Hands a web address to the desktop: xdg-open where there is one (Linux and the other free systems),
// SDL's own opener elsewhere. Installed as the game's web page opener by the program.

#include <string>

// True when the desktop took the address; otherwise false with the reason in why.
bool VXOpenWithDesktop(const std::string& url, std::string& why);
