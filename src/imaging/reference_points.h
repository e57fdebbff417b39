#pragma once
// Reference points of a picture (the hotspots): pixel positions that must
// stay on the same spot of the picture while it is cropped, shifted,
// mirrored, scaled, reduced and rotated, such as the two eye centres of a
// portrait or the anchor point of a frame.
//
// A point is (x, y) = (column, row), column 0 at the left and row 0 at the
// top. Its users number their points as they like (the portrait 1..2 for its
// eyes, the try-on 1..1 for the frame's anchor), so a point's two
// coordinates are held in two integer arrays with a lower index of the
// user's choice; entry i of both arrays is one point.
//
// The rules here are pure arithmetic on one point; the image with reference
// points applies them to its arrays after each transform of its picture.
#include <vector>

// An array of integers whose first index is chosen by its user. Shared
// between the picture that moves the points and the users that read them,
// so that a point read after a transform is where the picture put it.
class HOTSPOT_ARRAY {
public:
    HOTSPOT_ARRAY() = default;
    HOTSPOT_ARRAY(int lower, std::vector<int> items) : lower_(lower), items_(std::move(items)) {}

    int lower() const { return lower_; }
    // lower − 1 for an empty array.
    int upper() const { return lower_ + count() - 1; }
    int count() const { return static_cast<int>(items_.size()); }
    bool valid_index(int i) const { return i >= lower_ && i <= upper(); }

    // Contract "valid_index".
    int item(int i) const;
    void put(int value, int i);

private:
    int lower_ = 1;
    std::vector<int> items_;
};

namespace reference_points {

struct POINT {
    int x = 0;  // column
    int y = 0;  // row
    friend bool operator==(const POINT&, const POINT&) = default;
};

// The nearest integer, halves away from zero (2.5 gives 3, −0.5 gives −1).
long long rounded(double v);

// min(v, m), then max(that, 0): above m gives m, negative gives 0, and a
// negative m gives 0.
int clamp(long long v, int m);

// After the picture's content moved by (−dx, −dy) (a crop whose rectangle
// began at column dx, row dy, or a move by (−dx, −dy)): the point moves the
// same way and is held inside the w × h picture it is now on.
POINT shifted(POINT p, int dx, int dy, int w, int h);

// After the picture was scaled by sx and sy (> 0) to w × h pixels: the point
// is scaled by the factors themselves (not by the ratio of the sizes),
// rounded and held inside the picture.
POINT scaled(POINT p, double sx, double sy, int w, int h);

// After a left-right mirror of a picture w pixels wide. Not held inside.
POINT mirrored(POINT p, int w);

// After the picture of w × h pixels was rotated by angle radians (positive:
// clockwise on the screen) onto a canvas of w2 × h2 pixels, its centre
// (w/2 − 1, h/2 − 1) going to (w2/2 − 1, h2/2 − 1), halves by real division:
// the point turns about the centres the same way. Not held inside: a point
// near a corner may land just outside the new canvas.
POINT rotated(POINT p, int w, int h, int w2, int h2, double angle);

}  // namespace reference_points
