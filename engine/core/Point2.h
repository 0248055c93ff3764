#pragma once
// A point or offset in world units (origin at the screen centre, y upward).
struct Point2 {
    float x;
    float y;

    bool operator==(const Point2& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point2& other) const { return !(*this == other); }
};
