#include "game/web_page.h"

#include <utility>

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

void VXOpenWebPage(const std::string& url) {
    if (Opener()) {
        Opener()(url);
    } else {
        LastRequest() = url;
    }
}

const std::string& VXLastWebPageRequest() {
    return LastRequest();
}
