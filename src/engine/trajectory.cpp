/*
 * Implements property access, sample-table building and motion for trajectories. The setters
 * validate values and store them in the base's fields. Each Build starts with Clear and then fills
 * samples and count, which stay equal. Advance and SetTime move time (a distance) and index
 * through that table, and CurrentPoint and PointAt turn an index and a distance into a position,
 * interpolating between neighbours when asked. The private helpers are reached only after the
 * callers have checked that samples is not empty.
 */
#include "engine/trajectory.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsFlag(int32_t id) {
    return id == VXTrajectoryBase::kPropertyInterpolate || id == VXTrajectoryBase::kPropertyEasing;
}

} // namespace

bool VXTrajectoryBase::SetFloat(int32_t id, float value) {
    // Non-finite values are refused before the id is looked at, so even a flag keeps its value.
    if (!std::isfinite(value)) return false;
    // Flags skip the negative check below, so -1.0 turns a flag on.
    if (IsFlag(id)) {
        (id == kPropertyInterpolate ? interpolate : easing) = value != 0.0f;
        return true;
    }
    float* field = nullptr;
    switch (id) {
    case kPropertySpeed:
        field = &speed;
        break;
    case kPropertyStep:
        field = &step;
        break;
    case kPropertyMaximumSpeed:
        field = &maximumSpeed;
        break;
    case kPropertyAcceleration:
        field = &acceleration;
        break;
    case kPropertyDeceleration:
        field = &deceleration;
        break;
    default:
        return false;
    }
    // A negative length or rate would run the time backwards, before the first sample.
    if (value < 0.0f) return false;
    *field = value;
    return true;
}

bool VXTrajectoryBase::GetFloat(int32_t id, float* out) {
    switch (id) {
    case kPropertySpeed:
        *out = speed;
        return true;
    case kPropertyStep:
        *out = step;
        return true;
    case kPropertyInterpolate:
        *out = interpolate ? 1.0f : 0.0f;
        return true;
    case kPropertyEasing:
        *out = easing ? 1.0f : 0.0f;
        return true;
    case kPropertyMaximumSpeed:
        *out = maximumSpeed;
        return true;
    case kPropertyAcceleration:
        *out = acceleration;
        return true;
    case kPropertyDeceleration:
        *out = deceleration;
        return true;
    default:
        return false;
    }
}

bool VXTrajectoryBase::SetPoint(int32_t, float, float) {
    return false;
}

bool VXTrajectoryBase::GetPoint(int32_t, VXFloatPoint*) {
    return false;
}

bool VXTrajectoryBase::SetEasing(bool flag, float maximum, float rise, float fall) {
    // The &= still evaluates every setter, so a refused value leaves only its own field unchanged
    // while the others are set.
    bool set = SetFloat(kPropertyEasing, flag ? 1.0f : 0.0f);
    set &= SetFloat(kPropertyMaximumSpeed, maximum);
    set &= SetFloat(kPropertyAcceleration, rise);
    set &= SetFloat(kPropertyDeceleration, fall);
    return set;
}

bool VXTrajectoryBase::Build() {
    Clear();
    return true;
}

void VXTrajectoryBase::Clear() {
    samples.clear();
    count = 0;
    time = 0.0f;
    index = 0;
}

bool VXTrajectoryBase::Advance(float elapsedMs) {
    // A speed of 0 returns before easing, so easing never starts a stopped trajectory.
    if (step == 0.0f || speed == 0.0f || samples.empty()) return true;
    if (!std::isfinite(elapsedMs) || elapsedMs < 0.0f) return true; // time never runs backwards
    if (easing) {
        // In the last tenth the speed drops by the deceleration down to a floor of 10, which also
        // lifts a slower speed to 10. Before that it rises by the acceleration up to the maximum:
        // 100 with acceleration 20 and maximum 150 goes 120, 140, 150.
        if (Progress() > 0.9)
            speed = std::max(10.0f, speed - deceleration);
        else if (speed < maximumSpeed)
            speed = std::min(maximumSpeed, speed + acceleration);
    }
    // Speed is per second and the elapsed time is in milliseconds: 16 ms at 150 adds 2.4 units of
    // distance.
    time += elapsedMs * speed / 1000.0f;
    // The index is looked up again only after a full step beyond its sample: with step 5 and index
    // 2 at distance 10, 14.9 keeps it and 15 moves it to 3.
    if (time - samples[index].t >= step) index = IndexAt(time);
    StopAtEnd();
    return true;
}

bool VXTrajectoryBase::SetTime(float distance) {
    // The negated test also refuses NaN; a distance past the end is pinned to the end by
    // StopAtEnd.
    if (!(distance >= 0.0f) || step == 0.0f || samples.empty()) return false;
    time = distance;
    index = IndexAt(distance);
    StopAtEnd();
    return true;
}

double VXTrajectoryBase::Progress() {
    if (samples.empty() || samples.back().t <= 0.0f) return 1.0;
    return static_cast<double>(time) / static_cast<double>(samples.back().t);
}

VXFloatPoint VXTrajectoryBase::CurrentPoint() {
    if (samples.empty()) return {};
    return PositionAt(index, time);
}

VXFloatPoint VXTrajectoryBase::PointAt(float distance) {
    if (!(distance >= 0.0f) || step == 0.0f || samples.empty()) return {};
    return PositionAt(IndexAt(distance), distance);
}

uint32_t VXTrajectoryBase::IndexAt(double distance) const {
    // Computed in double so a huge quotient is compared before any narrowing: step 5 and count 4
    // give 2 for distance 12 and 3 for distance 100.
    const double at = std::trunc(distance / static_cast<double>(step));
    const auto last = static_cast<double>(count - 1);
    return at < last ? static_cast<uint32_t>(at) : count - 1;
}

void VXTrajectoryBase::StopAtEnd() {
    if (index < count - 1) return;
    // Pinning the time to the last sample's distance makes Progress exactly 1.0 and keeps later
    // advances there.
    index = count - 1;
    time = samples.back().t;
}

VXFloatPoint VXTrajectoryBase::PositionAt(uint32_t at, float distance) const {
    const VXTrajectorySample& from = samples[at];
    if (!interpolate || at + 1 >= count) return {from.x, from.y};
    const VXTrajectorySample& to = samples[at + 1];
    // f is the share of the step covered past the sample: from.t 10, step 5 and distance 12 give
    // 0.4.
    const float f = std::clamp((distance - from.t) / step, 0.0f, 1.0f);
    return {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
}

bool VXTrajectoryPoint::SetPoint(int32_t id, float x, float y) {
    if (id != kPropertyStart || !std::isfinite(x) || !std::isfinite(y)) return false;
    point = {x, y};
    return true;
}

bool VXTrajectoryPoint::GetPoint(int32_t id, VXFloatPoint* out) {
    if (id != kPropertyStart) return false;
    *out = point;
    return true;
}

bool VXTrajectoryPoint::Build() {
    Clear();
    // One sample at distance 0 means Progress is 1.0 from the start.
    samples.push_back({point.x, point.y, 0.0f});
    count = 1;
    return true;
}

bool VXTrajectoryEnds::SetPoint(int32_t id, float x, float y) {
    if ((id != kPropertyStart && id != kPropertyEnd) || !std::isfinite(x) || !std::isfinite(y)) return false;
    (id == kPropertyStart ? start : end) = {x, y};
    return true;
}

bool VXTrajectoryEnds::GetPoint(int32_t id, VXFloatPoint* out) {
    if (id != kPropertyStart && id != kPropertyEnd) return false;
    *out = id == kPropertyStart ? start : end;
    return true;
}

bool VXTrajectoryLine::Build() {
    Clear();
    if (step == 0.0f) return false;
    // In double: the difference of two far-apart floats may not fit a float.
    const double dx = static_cast<double>(end.x) - static_cast<double>(start.x);
    const double dy = static_cast<double>(end.y) - static_cast<double>(start.y);
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) return false;
    // The sample count is steps rounded up, and the negated test also refuses an infinite or NaN
    // count. Start (0,0), end (10,0) and step 4 give 2.5 steps and three samples at distances 0, 4
    // and 8; the last is then moved onto (10,0).
    const double steps = length / static_cast<double>(step);
    if (!(steps <= static_cast<double>(kMaxSamples))) return false;
    const auto whole = static_cast<uint32_t>(steps);
    const uint32_t total = whole + (steps > static_cast<double>(whole) ? 1u : 0u);
    // One step along the segment's direction.
    const double ox = dx / length * static_cast<double>(step);
    const double oy = dy / length * static_cast<double>(step);
    samples.reserve(total);
    for (uint32_t i = 0; i < total; ++i) {
        const double at = static_cast<double>(i);
        samples.push_back({static_cast<float>(static_cast<double>(start.x) + at * ox),
                           static_cast<float>(static_cast<double>(start.y) + at * oy),
                           static_cast<float>(std::min(at * static_cast<double>(step), length))});
    }
    samples.back().x = end.x;
    samples.back().y = end.y;
    count = total;
    return true;
}

bool VXTrajectoryParabola::Build() {
    Clear();
    return false;
}
