/*
 * Tests the trajectory classes: a line that is built into timed samples from start, end, step and
 * speed properties, a single point, and a parabola and base type with narrower rules. Properties
 * are set through numeric ids before Build turns them into samples, each holding a position and a
 * time. Advance, SetTime and PointAt then move along those samples, optionally interpolating
 * between them and easing the speed. Cases trace exact sample positions and times, refusals of
 * unsound values, and what a failed build leaves behind.
 */
#include "engine/trajectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Base = VXTrajectoryBase;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A built line from (x0, y0) to (x1, y1) sampled every step, moving at speed.
VXTrajectoryLine Line(float x0, float y0, float x1, float y1, float step, float speed = 30.0f) {
    VXTrajectoryLine line;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(line.SetPoint(Base::kPropertyStart, x0, y0));
    EXPECT_TRUE(line.SetPoint(Base::kPropertyEnd, x1, y1));
    EXPECT_TRUE(line.SetFloat(Base::kPropertyStep, step));
    EXPECT_TRUE(line.SetFloat(Base::kPropertySpeed, speed));
    EXPECT_TRUE(line.Build());
    return line;
}

TEST(TrajectoryLineTest, SamplesLieAStepApartAndTheLastOneOnTheEnd) {
    struct Case {
        const char* name;
        VXFloatPoint start, end;
        float step;
        std::vector<VXTrajectorySample> samples;
    };
    const Case cases[] = {
        // 100 / 30 leaves a fraction: four samples, the fourth (t = 90) moved onto the end.
        {"horizontal", {5, 7}, {105, 7}, 30, {{5, 7, 0}, {35, 7, 30}, {65, 7, 60}, {105, 7, 90}}},
        {"leftwards", {100, 0}, {0, 0}, 30, {{100, 0, 0}, {70, 0, 30}, {40, 0, 60}, {0, 0, 90}}},
        {"upwards", {2, 50}, {2, 0}, 20, {{2, 50, 0}, {2, 30, 20}, {2, 0, 40}}},
        // A whole number of steps: no sample at the full length, the last one is still put on the end.
        {"diagonal", {0, 0}, {-6, 8}, 5, {{0, 0, 0}, {-6, 8, 5}}},
        {"shorter than a step", {1, 1}, {2, 1}, 30, {{2, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VXTrajectoryLine line = Line(c.start.x, c.start.y, c.end.x, c.end.y, c.step);
        EXPECT_EQ(line.GetSamples(), c.samples);
        EXPECT_EQ(line.GetCount(), c.samples.size());
    }
}

TEST(TrajectoryLineTest, APathThatCannotBeFollowedDoesNotBuildAndKeepsNoOldSamples) {
    struct Case {
        const char* name;
        float step;
        VXFloatPoint end;
    };
    const Case cases[] = {
        {"no step", 0, {100, 0}},
        {"ends meet", 10, {0, 0}},
        {"too many samples", 1e-6f, {1e6f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VXTrajectoryLine line = Line(0, 0, 100, 0, 10);
        // A path from 0 to 100 with step 10 gives 10 samples, so the failed rebuild below visibly
        // drops existing ones.
        ASSERT_EQ(line.GetCount(), 10u);
        ASSERT_TRUE(line.SetTime(50));
        line.SetFloat(Base::kPropertyStep, c.step);
        line.SetPoint(Base::kPropertyEnd, c.end.x, c.end.y);
        EXPECT_FALSE(line.Build());
        EXPECT_EQ(line.GetCount(), 0u);
        EXPECT_TRUE(line.GetSamples().empty());
        // After a failed build the time is reset, the current point is (0, 0), and progress counts
        // as finished.
        EXPECT_EQ(line.GetTime(), 0.0f);
        EXPECT_EQ(line.CurrentPoint(), (VXFloatPoint{0, 0}));
        EXPECT_EQ(line.Progress(), 1.0);
    }
    VXTrajectoryParabola parabola;
    EXPECT_TRUE(parabola.SetPoint(Base::kPropertyEnd, 10, 10));
    // Given only an end point, a parabola does not build.
    EXPECT_FALSE(parabola.Build());
    EXPECT_EQ(parabola.GetCount(), 0u);
}

// Ends far apart overflow a float difference; the line is still sampled along its true direction.
TEST(TrajectoryLineTest, FarApartEndsAreSampledWithoutOverflow) {
    // The span of 6e38 is above the largest float, so it cannot be computed as a plain float
    // difference; at step 1e34 it holds about 60000 samples.
    const VXTrajectoryLine line = Line(-3e38f, 0, 3e38f, 0, 1e34f);
    ASSERT_NEAR(line.GetCount(), 60000u, 1u);
    for (const VXTrajectorySample& sample : line.GetSamples()) ASSERT_TRUE(std::isfinite(sample.x));
    EXPECT_FLOAT_EQ(line.GetSamples()[1].x, -3e38f + 1e34f);
    EXPECT_EQ(line.GetSamples().back().x, 3e38f);
}

TEST(TrajectoryPropertiesTest, ValuesAreStoredFlagsReadAsOneOrZeroAndUnsoundValuesRefused) {
    VXTrajectoryLine line;
    float value = -1;
    EXPECT_TRUE(line.SetFloat(Base::kPropertyInterpolate, 0.25f));
    ASSERT_TRUE(line.GetFloat(Base::kPropertyInterpolate, &value));
    // The interpolate property is a flag, so any nonzero value reads back as 1.
    EXPECT_EQ(value, 1.0f);
    // SetEasing writes four properties at once: the easing flag, maximum speed, acceleration and
    // deceleration.
    EXPECT_TRUE(line.SetEasing(true, 200, 5, 7));
    const std::pair<int32_t, float> easingValues[] = {{Base::kPropertyEasing, 1.0f},
                                                      {Base::kPropertyMaximumSpeed, 200.0f},
                                                      {Base::kPropertyAcceleration, 5.0f},
                                                      {Base::kPropertyDeceleration, 7.0f}};
    for (const auto& [id, expected] : easingValues) {
        ASSERT_TRUE(line.GetFloat(id, &value)) << id;
        EXPECT_EQ(value, expected) << id;
    }
    EXPECT_TRUE(line.SetEasing(false, 0, 0, 0));
    ASSERT_TRUE(line.GetFloat(Base::kPropertyEasing, &value));
    EXPECT_EQ(value, 0.0f);

    // Refused values leave what was there.
    ASSERT_TRUE(line.SetFloat(Base::kPropertyStep, 4));
    ASSERT_TRUE(line.SetFloat(Base::kPropertySpeed, 9));
    for (const int32_t id : {Base::kPropertyStep, Base::kPropertySpeed, Base::kPropertyMaximumSpeed})
        for (const float bad : {kNaN, kInf, -1.0f}) EXPECT_FALSE(line.SetFloat(id, bad)) << id << " " << bad;
    EXPECT_FALSE(line.SetFloat(Base::kPropertyEasing, kNaN));
    // A negative acceleration makes the whole SetEasing call fail.
    EXPECT_FALSE(line.SetEasing(true, 100, -1, 0));
    ASSERT_TRUE(line.GetFloat(Base::kPropertyStep, &value));
    EXPECT_EQ(value, 4.0f);
    ASSERT_TRUE(line.GetFloat(Base::kPropertySpeed, &value));
    EXPECT_EQ(value, 9.0f);

    // Point ids are not floats, and unknown ids are nothing.
    for (const int32_t id : {Base::kPropertyStart, Base::kPropertyEnd, 8192, 8202}) {
        EXPECT_FALSE(line.SetFloat(id, 1)) << id;
        EXPECT_FALSE(line.GetFloat(id, &value)) << id;
    }

    VXFloatPoint point;
    EXPECT_FALSE(line.SetPoint(Base::kPropertyStart, kNaN, 0));
    EXPECT_FALSE(line.SetPoint(Base::kPropertyEnd, 0, -kInf));
    EXPECT_FALSE(line.SetPoint(Base::kPropertySpeed, 1, 1));
    EXPECT_TRUE(line.SetPoint(Base::kPropertyEnd, 3, 4));
    ASSERT_TRUE(line.GetPoint(Base::kPropertyEnd, &point));
    EXPECT_EQ(point, (VXFloatPoint{3, 4}));
    ASSERT_TRUE(line.GetPoint(Base::kPropertyStart, &point));
    // The start point was never set and reads as (0, 0).
    EXPECT_EQ(point, (VXFloatPoint{0, 0}));

    VXTrajectoryPoint single;
    EXPECT_TRUE(single.SetPoint(Base::kPropertyStart, 1, 2));
    // A single-point trajectory accepts only a start point.
    EXPECT_FALSE(single.SetPoint(Base::kPropertyEnd, 1, 2));
    EXPECT_FALSE(single.GetPoint(Base::kPropertyEnd, &point));
    VXTrajectoryBase base;
    EXPECT_FALSE(base.SetPoint(Base::kPropertyStart, 1, 2));
    EXPECT_FALSE(base.GetPoint(Base::kPropertyStart, &point));
    // The base type takes no points, yet builds successfully with no samples.
    EXPECT_TRUE(base.Build());
    EXPECT_EQ(base.GetCount(), 0u);
}

TEST(TrajectoryMotionTest, AdvancingMovesAtTheSpeedAndStopsOnTheLastSample) {
    VXTrajectoryLine line = Line(5, 7, 105, 7, 30, 30); // samples at t = 0, 30, 60, 90 (the end)
    EXPECT_EQ(line.Progress(), 0.0);
    EXPECT_EQ(line.CurrentPoint(), (VXFloatPoint{5, 7}));

    // Speed is in units per second and Advance takes milliseconds: 500 ms at 30 gives 15 units.
    EXPECT_TRUE(line.Advance(500)); // 15 units: half-way to the second sample
    EXPECT_EQ(line.GetIndex(), 0u);
    EXPECT_EQ(line.CurrentPoint(), (VXFloatPoint{5, 7})) << "sample to sample without interpolation";
    line.SetFloat(Base::kPropertyInterpolate, 1);
    // With interpolation on, the same time lands 15 units past the first sample, at x 20.
    EXPECT_EQ(line.CurrentPoint(), (VXFloatPoint{20, 7}));

    EXPECT_TRUE(line.Advance(1500)); // t = 60
    EXPECT_EQ(line.GetIndex(), 2u);
    EXPECT_DOUBLE_EQ(line.Progress(), 60.0 / 90.0);
    EXPECT_TRUE(line.Advance(500)); // t = 75: between the third sample and the end, 40 units on
    // Half of the 30 time units from the third sample (x 65) to the end (x 105) covers 20 of the
    // 40 units, giving x 85.
    EXPECT_EQ(line.CurrentPoint(), (VXFloatPoint{85, 7}));

    EXPECT_TRUE(line.Advance(10000));
    EXPECT_EQ(line.GetIndex(), 3u);
    EXPECT_EQ(line.GetTime(), 90.0f);
    EXPECT_EQ(line.Progress(), 1.0);
    EXPECT_EQ(line.CurrentPoint(), (VXFloatPoint{105, 7}));
}

TEST(TrajectoryMotionTest, NothingMovesWithoutSpeedStepSamplesOrForwardTime) {
    struct Case {
        const char* name;
        float speed;
        float step;
        bool built;
        float elapsedMs;
    };
    const Case cases[] = {
        {"no speed", 0, 10, true, 1000},    {"no step", 30, 0, true, 1000},
        {"not built", 30, 10, false, 1000}, {"backwards", 30, 10, true, -500},
        {"endless", 30, 10, true, kInf},    {"not a number", 30, 10, true, kNaN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VXTrajectoryLine line;
        line.SetPoint(Base::kPropertyEnd, 100, 0);
        line.SetFloat(Base::kPropertyStep, 10);
        if (c.built) {
            ASSERT_TRUE(line.Build());
        }
        line.SetFloat(Base::kPropertyStep, c.step);
        line.SetFloat(Base::kPropertySpeed, c.speed);
        line.SetEasing(true, 100, 10, 10);
        // Advance still reports true in every case, yet time and index stay at zero.
        EXPECT_TRUE(line.Advance(c.elapsedMs));
        EXPECT_EQ(line.GetTime(), 0.0f);
        EXPECT_EQ(line.GetIndex(), 0u);
    }
}

TEST(TrajectoryMotionTest, EasingSpeedsUpToTheMaximumAndSlowsToNoLessThanTenInTheLastTenth) {
    VXTrajectoryLine line = Line(0, 0, 1000, 0, 1, 20);
    line.SetEasing(true, 50, 20, 35);
    std::vector<float> speeds;
    float speed = 0;
    for (int i = 0; i < 3; ++i) {
        // The speed is updated before moving, so each 100 ms covers a tenth of the new speed: 4,
        // then 5, then 5.
        line.Advance(100);
        line.GetFloat(Base::kPropertySpeed, &speed);
        speeds.push_back(speed);
    }
    EXPECT_EQ(speeds, (std::vector<float>{40, 50, 50}));
    EXPECT_FLOAT_EQ(line.GetTime(), 14.0f); // 4 + 5 + 5

    // Time 950 lies in the last tenth of the 1000-unit path, where deceleration starts: 50 - 35
    // gives 15.
    ASSERT_TRUE(line.SetTime(950));
    line.Advance(100);
    line.GetFloat(Base::kPropertySpeed, &speed);
    EXPECT_EQ(speed, 15.0f);
    float least = speed;
    while (line.Progress() < 1.0) {
        line.Advance(100);
        line.GetFloat(Base::kPropertySpeed, &speed);
        least = std::min(least, speed);
    }
    EXPECT_EQ(least, 10.0f);
    // The path is a whole number of steps, so the last sample is at time 999 and sits on the end
    // point.
    EXPECT_EQ(line.GetTime(), 999.0f);
}

TEST(TrajectoryMotionTest, SetTimeAndPointAtClampToTheLastSample) {
    VXTrajectoryLine line = Line(0, 0, 100, 0, 30); // samples at x 0, 30, 60, 100
    line.SetFloat(Base::kPropertyInterpolate, 1);
    struct Case {
        float time;
        bool set;
        uint32_t index;
        float timeAfter;
        VXFloatPoint point;
    };
    const Case cases[] = {
        {0, true, 0, 0, {0, 0}},     {45, true, 1, 45, {45, 0}},   {75, true, 2, 75, {80, 0}},
        {90, true, 3, 90, {100, 0}}, {500, true, 3, 90, {100, 0}}, {kInf, true, 3, 90, {100, 0}},
        {-1, false, 3, 90, {0, 0}},  {kNaN, false, 3, 90, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(line.PointAt(c.time), c.point);
        EXPECT_EQ(line.SetTime(c.time), c.set);
        EXPECT_EQ(line.GetIndex(), c.index);
        EXPECT_EQ(line.GetTime(), c.timeAfter);
        if (c.set) {
            EXPECT_EQ(line.CurrentPoint(), c.point);
        }
    }
    line.SetFloat(Base::kPropertyInterpolate, 0);
    // Without interpolation, time 45 gives the last sample reached, the one at x 30.
    EXPECT_EQ(line.PointAt(45), (VXFloatPoint{30, 0}));
    line.SetFloat(Base::kPropertyStep, 0);
    // With the step cleared, SetTime fails and PointAt returns (0, 0).
    EXPECT_FALSE(line.SetTime(10));
    EXPECT_EQ(line.PointAt(10), (VXFloatPoint{0, 0}));
}

// A one-sample path is at its end from the start: its length is 0, so it counts as done, not divided by.
TEST(TrajectoryPointTest, StaysOnItsPointAndCountsAsDone) {
    VXTrajectoryPoint point;
    point.SetPoint(Base::kPropertyStart, 12, -3);
    point.SetFloat(Base::kPropertyStep, 10);
    point.SetFloat(Base::kPropertySpeed, 100);
    point.SetFloat(Base::kPropertyInterpolate, 1);
    ASSERT_TRUE(point.Build());
    EXPECT_EQ(point.GetSamples(), (std::vector<VXTrajectorySample>{{12, -3, 0}}));
    EXPECT_EQ(point.Progress(), 1.0);
    EXPECT_TRUE(point.Advance(1000));
    // Advancing does not move time forward on a path of length 0.
    EXPECT_EQ(point.GetTime(), 0.0f);
    EXPECT_EQ(point.CurrentPoint(), (VXFloatPoint{12, -3}));
    EXPECT_EQ(point.PointAt(55), (VXFloatPoint{12, -3}));
}

} // namespace
