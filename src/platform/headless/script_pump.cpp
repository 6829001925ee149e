#include "platform/headless/script_pump.h"

#include "engine/event.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/timer.h"
#include "platform/headless/headless_back_end.h"
#include "platform/headless/memory_sound_manager.h"

#include <algorithm>

namespace {

constexpr uint64_t kNanosecondsPerMillisecond = 1000000u;
constexpr uint64_t kNanosecondsPerSecond = 1000000000u;
constexpr uint64_t kTickNanoseconds = static_cast<uint64_t>(kVXTickMilliseconds) * kNanosecondsPerMillisecond;
// A game that never presents still gets its screenshot (of whatever was last presented) this much later.
constexpr uint64_t kScreenshotGraceNanoseconds = 100 * kNanosecondsPerMillisecond;
// A game that ignores the quit request is stopped after this much virtual time, and the run fails.
constexpr uint64_t kQuitLimitNanoseconds = 10 * kNanosecondsPerSecond;
// Sound is rendered in pieces no larger than this many frames.
constexpr uint32_t kMixChunkFrames = 4096;

uint64_t ToNanoseconds(uint32_t milliseconds) {
    return static_cast<uint64_t>(milliseconds) * kNanosecondsPerMillisecond;
}

} // namespace

VXScriptPump::VXScriptPump(VXGame& game, VXHeadlessScreen2D& screen, VXEventQueue& queue,
                           VXVirtualClock& clock, VXMemorySoundManager* sound,
                           std::vector<VXScriptAction> actions, std::string screenshotDir,
                           VXHeadlessReport& report, uint32_t soundRate)
    : game(game), screen(screen), queue(queue), clock(clock), sound(sound), actions(std::move(actions)),
      screenshotDir(std::move(screenshotDir)), report(report), soundRate(soundRate) {
    // Frames already due at the start (the clock may have moved before the loop) are not owed.
    const uint64_t now = clock.GetNanoseconds();
    framesMixed = now / kNanosecondsPerSecond * soundRate +
                  now % kNanosecondsPerSecond * soundRate / kNanosecondsPerSecond;
    const uint64_t last = this->actions.empty() ? 0 : ToNanoseconds(this->actions.back().time);
    // One more tick, so the last action's events are processed and drawn before the end.
    endTime = std::max(last, now) + kTickNanoseconds;
}

uint64_t VXScriptPump::NextTime() const {
    if (quitRequested) return quitSince + kQuitLimitNanoseconds;
    if (next < actions.size()) return ToNanoseconds(actions[next].time);
    return endTime;
}

bool VXScriptPump::IsNextDue() const {
    const uint64_t now = clock.GetNanoseconds();
    const uint64_t due = NextTime();
    if (now < due) return false;
    if (!quitRequested && next < actions.size() && actions[next].kind == VXScriptActionKind::Screenshot) {
        return screen.HasPresentedSince(due) || now >= due + kScreenshotGraceNanoseconds;
    }
    return true;
}

bool VXScriptPump::IsMessagePending() {
    return IsNextDue();
}

bool VXScriptPump::DispatchPending(int32_t* exitCode) {
    while (IsNextDue()) {
        if (quitRequested) {
            report.errors.push_back("the game did not quit within 10 virtual seconds of the request");
            if (exitCode != nullptr) *exitCode = 1;
            return false;
        }
        const bool ending = next >= actions.size() || actions[next].kind == VXScriptActionKind::Quit;
        if (!ending) {
            Dispatch(actions[next++]);
            continue;
        }
        if (next < actions.size()) {
            ++next;
            ++report.actionsDone;
        }
        report.scriptEnded = true;
        quitRequested = true;
        quitSince = clock.GetNanoseconds();
        // The game's own quit path runs, so whatever it saves on the way out is saved.
        game.RequestQuit();
        return true;
    }
    return true;
}

void VXScriptPump::Dispatch(const VXScriptAction& action) {
    ++report.actionsDone;
    switch (action.kind) {
    case VXScriptActionKind::MouseMove:
        screen.SetCursorPos(VXPoint{action.x, action.y});
        queue.Push(VXMouseMoveEvent(action.x, action.y));
        break;
    case VXScriptActionKind::ButtonDown:
    case VXScriptActionKind::ButtonUp:
        queue.Push(VXMouseButtonEvent(action.button, action.kind == VXScriptActionKind::ButtonDown));
        break;
    case VXScriptActionKind::KeyDown:
    case VXScriptActionKind::KeyUp:
        if (const auto event = VXKeyEvent(action.key, action.kind == VXScriptActionKind::KeyDown)) {
            queue.Push(*event);
        }
        break;
    case VXScriptActionKind::Character:
        queue.Push(VXCharacterEvent(action.character));
        break;
    case VXScriptActionKind::Activate:
    case VXScriptActionKind::Deactivate:
        queue.Push(VXActivationEvent(action.kind == VXScriptActionKind::Activate));
        break;
    case VXScriptActionKind::Screenshot: {
        const std::string path =
            screenshotDir.empty() ? action.fileName : screenshotDir + "/" + action.fileName;
        if (screen.SaveScreenshot(path)) {
            report.screenshots.push_back(path);
        } else {
            report.errors.push_back("line " + std::to_string(action.line) + ": the screenshot '" + path +
                                    "' could not be written");
        }
        break;
    }
    case VXScriptActionKind::Quit:
        break; // handled by DispatchPending
    }
}

void VXScriptPump::WaitForMessage(uint32_t milliseconds) {
    const uint64_t now = clock.GetNanoseconds();
    uint64_t until = now + ToNanoseconds(milliseconds);
    // A message arriving earlier ends the wait, as it would on a real message queue.
    const uint64_t due = NextTime();
    if (due > now && due < until) until = due;
    Advance(until - now);
}

void VXScriptPump::SleepMilliseconds(uint32_t milliseconds) {
    Advance(ToNanoseconds(milliseconds));
}

void VXScriptPump::Advance(uint64_t nanoseconds) {
    clock.AdvanceNanoseconds(nanoseconds);
    if (sound == nullptr || soundRate == 0) return;
    const uint64_t now = clock.GetNanoseconds();
    const uint64_t due = now / kNanosecondsPerSecond * soundRate +
                         now % kNanosecondsPerSecond * soundRate / kNanosecondsPerSecond;
    // The device would have played these frames meanwhile; mixing them lets voices run out and fades finish.
    while (framesMixed < due) {
        const uint32_t frames = static_cast<uint32_t>(std::min<uint64_t>(due - framesMixed, kMixChunkFrames));
        sound->Render(frames);
        framesMixed += frames;
    }
}
