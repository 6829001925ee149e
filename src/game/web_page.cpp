/*
 * Keeps one replaceable opener and the address of the last recorded request in function-local
 * statics, built on first use. VXOpenWebPage forwards to the opener when one is set and otherwise
 * only records the address and reports success. MQOpenMakerWebPage builds the web buttons'
 * behaviour on top of it.
 */
#include "game/web_page.h"

#include <utility>

#include "base/globals.h"
#include "base/log.h"
#include "engine/event.h"
#include "game/options.h"
#include "gui/message_box.h"
#include "gui/scene.h"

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
        // Without an opener the request counts as handled; only its address is kept, replacing any
        // earlier one.
        LastRequest() = url;
        return true;
    }
    std::string why;
    if (Opener()(url, why)) return true;
    // An opener that fails without giving a reason is logged as "no browser".
    Log("Cannot open the web page %s: %s", url.c_str(), why.empty() ? "no browser" : why.c_str());
    return false;
}

const std::string& VXLastWebPageRequest() {
    return LastRequest();
}

std::string VXWebPageFailureText(const std::string& url) {
    // The lines are split with "\r\n" so the address stands on a line of its own.
    return "No web browser could be opened.\r\nThe page is at\r\n" + url;
}

bool MQOpenMakerWebPage(VXEntity2DScene& scene, int32_t dialogId) {
    if (MQGetOptions().fullScreen != 0) {
        // The F7 key-down is only queued here, so the switch out of full screen happens on a later
        // tick, after the browser has been asked to open.
        if (VXEventQueue* queue = VXGetEventQueue()) queue->Push(VXEvent{VXEVENT_KEY_DOWN, VXKEY_F7});
    }
    if (VXOpenWebPage(kVXMakerWebPage)) return true;
    scene.ShowMessageBox(VXWebPageFailureText(kVXMakerWebPage), dialogId, VXEntityMessageBox::kButtonOK);
    return false;
}
