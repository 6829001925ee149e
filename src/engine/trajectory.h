#pragma once
// Trajectories: a point carried along a precomputed path. The path is a table of samples a fixed distance
// ("step") apart, each with the distance along the path at which it lies; elapsed time times the speed
// gives a distance, and the distance a sample (or a point between two samples). The speed may ease in up
// to a maximum and ease out over the last tenth of the path. Settings go through numbered properties, as
// an entity's do; a value that is not finite, or negative where only a length or a rate makes sense, is
// refused and changes nothing.

#include <cstdint>
#include <vector>

struct VXFloatPoint {
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const VXFloatPoint&) const = default;
};

struct VXTrajectorySample {
    float x = 0.0f;
    float y = 0.0f;
    float t = 0.0f; // distance along the path

    bool operator==(const VXTrajectorySample&) const = default;
};

class VXTrajectoryBase {
public:
    static constexpr int32_t kPropertySpeed = 8193;       // distance units per second; 0 stops the motion
    static constexpr int32_t kPropertyStep = 8194;        // distance between samples; 0 makes it unusable
    static constexpr int32_t kPropertyInterpolate = 8195; // flag: move between samples, not sample to sample
    static constexpr int32_t kPropertyStart = 8196;       // point: the start, or the one point
    static constexpr int32_t kPropertyEnd = 8197;         // point: the end
    static constexpr int32_t kPropertyEasing = 8198; // flag: speed up to the maximum, slow down at the end
    static constexpr int32_t kPropertyMaximumSpeed = 8199; // easing: the speed it accelerates to
    static constexpr int32_t kPropertyAcceleration = 8200; // easing: speed gained per advance
    static constexpr int32_t kPropertyDeceleration = 8201; // easing: speed lost per advance in the last tenth
    // Paths longer than this many samples are refused: a tiny step over a long path would eat the memory.
    static constexpr uint32_t kMaxSamples = 1u << 20;

    virtual ~VXTrajectoryBase() = default;

    // Flags are set by any non-zero value and read back as 0.0 or 1.0. False for other ids and for
    // refused values.
    virtual bool SetFloat(int32_t id, float value);
    virtual bool GetFloat(int32_t id, float* out);
    // Point properties; the base has none.
    virtual bool SetPoint(int32_t id, float x, float y);
    virtual bool GetPoint(int32_t id, VXFloatPoint* out);
    // Sets the four easing properties; false when any was refused.
    virtual bool SetEasing(bool easing, float maximum, float acceleration, float deceleration);
    // Makes the sample table and goes back to its start; false when the path cannot be followed.
    virtual bool Build();
    // Moves on by the elapsed milliseconds (when the step, the speed and samples are there). Always true.
    virtual bool Advance(float elapsedMs);
    // The share of the path behind, 0.0 to 1.0; 1.0 without samples or with a path of one sample, which is
    // at its end from the start.
    virtual double Progress();
    // Where the point is now; (0, 0) without samples.
    virtual VXFloatPoint CurrentPoint();
    // Where the point would be at that distance along the path; (0, 0) when it is negative, the step is 0
    // or there are no samples.
    virtual VXFloatPoint PointAt(float time);
    // Jumps to a distance along the path; false when it is negative, the step is 0 or there are no samples.
    virtual bool SetTime(float time);

    const std::vector<VXTrajectorySample>& GetSamples() const { return samples; }
    uint32_t GetCount() const { return count; }
    float GetTime() const { return time; }
    uint32_t GetIndex() const { return index; }

protected:
    // Empties the table and goes back to the start.
    void Clear();

    float speed = 0.0f;
    float step = 0.0f;
    std::vector<VXTrajectorySample> samples;
    uint32_t count = 0; // samples.size()
    float time = 0.0f;  // distance along the path
    uint32_t index = 0; // the sample at or just behind the time
    bool interpolate = false;
    bool easing = false;
    float maximumSpeed = 0.0f;
    float acceleration = 0.0f;
    float deceleration = 0.0f;

private:
    // The sample a distance falls on, kept inside the table.
    uint32_t IndexAt(double distance) const;
    // Reaching the last sample ends the motion there.
    void StopAtEnd();
    // The position at a distance whose sample is already known.
    VXFloatPoint PositionAt(uint32_t at, float distance) const;
};

// A path of one sample: the point stays where it is.
class VXTrajectoryPoint : public VXTrajectoryBase {
public:
    bool SetPoint(int32_t id, float x, float y) override;
    bool GetPoint(int32_t id, VXFloatPoint* out) override;
    bool Build() override;

private:
    VXFloatPoint point;
};

// What a path from a start point to an end point shares.
class VXTrajectoryEnds : public VXTrajectoryBase {
public:
    bool SetPoint(int32_t id, float x, float y) override;
    bool GetPoint(int32_t id, VXFloatPoint* out) override;

protected:
    VXFloatPoint start;
    VXFloatPoint end;
};

// A straight segment sampled every step from the start; the last sample lies on the end point exactly. A
// segment whose ends meet has no samples and does not build.
class VXTrajectoryLine : public VXTrajectoryEnds {
public:
    bool Build() override;
};

// Has its two ends but no path yet: building empties the table and answers false.
class VXTrajectoryParabola : public VXTrajectoryEnds {
public:
    bool Build() override;
};
