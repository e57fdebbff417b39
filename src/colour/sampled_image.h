#pragma once
// What the colour histograms read from an image while they sample a
// rectangle of it: its size, the colour at (row, column) with row 0 at the
// top, whether its pixels are at present the colour negative of the picture,
// its alpha plane, its own foreground test and neighbour count, and the
// colour it wants treated apart (the lens marker of a frame image).
//
// The processable image provides all of these under the same names; the
// histograms know only this view of it.
#include "imaging/pixel.h"

class SAMPLED_IMAGE {
public:
    static constexpr int max_byte = 255;
    static constexpr int lower_row = 0;
    static constexpr int lower_column = 0;

    virtual ~SAMPLED_IMAGE() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    int upper_row() const { return height() - 1; }
    int upper_column() const { return width() - 1; }
    long long pixel_count() const { return static_cast<long long>(width()) * height(); }

    // The colour stored at (row, column), alpha 0.
    virtual PIXEL item(int row, int column) const = 0;
    // True while the stored pixels are the colour negative of the picture.
    virtual bool is_negative() const = 0;
    // True when an alpha plane of width x height bytes is present.
    virtual bool has_external_alpha() const = 0;
    // The alpha (255 = opaque) at (row, column); needs has_external_alpha.
    virtual int alpha_item(int row, int column) const = 0;
    // The image's own grey-threshold foreground test.
    virtual bool is_foreground(const PIXEL& p) const = 0;
    // How many of the eight neighbours are foreground; outside counts as white.
    virtual int n8_count(int row, int column) const = 0;
    // The colour the analyses treat apart, and whether one is set.
    virtual bool is_excluded_pix_set() const = 0;
    virtual PIXEL excluded_pix() const = 0;

protected:
    SAMPLED_IMAGE() = default;
    SAMPLED_IMAGE(const SAMPLED_IMAGE&) = default;
    SAMPLED_IMAGE& operator=(const SAMPLED_IMAGE&) = default;
};
