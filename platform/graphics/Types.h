/*
 * Plain values compared field by field; a rectangle stores its edges and derives its size from
 * them.
 */
#pragma once
// Integer geometry of the drawing layer: pixels, right and bottom edges exclusive.

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // Reversed edges count as empty too, though Width or Height is then negative.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // From Left 0 to Right 10, X 9 is inside and 10 is not.
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
// Bounds(10, 20, 30, 40) gives Right 40 and Bottom 60.
inline TRect Bounds(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }
