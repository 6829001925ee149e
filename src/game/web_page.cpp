#include "game/web_page.h"

#include <utility>

#include "base/log.h"

namespace {

std::string& LastRequest() {
    static std::string url;
    return url;
}

VXWebPageOpener& Opener() {
    static VXWebPageOpener opener;
    return opener;
}

} // namespace

void VXSetWebPageOpener(VXWebPageOpener opener) {
    Opener() = std::move(opener);
}

bool VXOpenWebPage(const std::string& url) {
    if (!Opener()) {
        LastRequest() = url;
        return true;
    }
    std::string why;
    if (Opener()(url, why)) return true;
    Log("Cannot open the web page %s: %s", url.c_str(), why.empty() ? "no browser" : why.c_str());
    return false;
}

const std::string& VXLastWebPageRequest() {
    return LastRequest();
}

std::string VXWebPageFailureText(const std::string& url) {
    return "No web browser could be opened.\r\nThe page is at\r\n" + url;
}
