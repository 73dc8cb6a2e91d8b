// ScrollAccumulator.h: turns touchpad scrolling into notches: the distance scrolled adds up until it
// reaches the threshold ("trackpadPoints"), which makes one notch and starts again from zero (the rest
// is dropped, so one event never makes more than one notch).
//
// Distances are points. A touchpad reports scrolling in its scroll increments, the distance it counts
// as one wheel step; kPointsPerIncrement converts them. libinput's touchpads use 15 units of finger
// travel per increment, units that move the pointer about a pixel, so an increment is taken as 15
// points: a point of scrolling is about a pixel of finger travel, and the default threshold of 70
// points asks for a little under five wheel steps' worth of scrolling per notch.
#pragma once

class ScrollAccumulator
{
public:
    static constexpr double kPointsPerIncrement = 15.0;

    // Adds a touchpad's scrolling in increments; true when it makes a notch.
    bool addIncrements(double increments, double thresholdPoints)
    {
        return addPoints(increments * kPointsPerIncrement, thresholdPoints);
    }
    // Adds scrolling in points; true when it makes a notch.
    bool addPoints(double points, double thresholdPoints);
    void reset() { m_points = 0; }
    double points() const { return m_points; }

private:
    double m_points = 0;
};
