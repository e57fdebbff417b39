#pragma once
// The histograms' view of a processable image: every question of
// SAMPLED_IMAGE is answered by the image itself, so a histogram made over a
// frame or portrait image sees its pixels, alpha plane, foreground test,
// neighbour counts and excluded colour exactly as the image's own
// operations do. The view holds a reference: the image must outlive it.
#include "colour/sampled_image.h"
#include "imaging/image_processable.h"

class PROCESSABLE_SAMPLE final : public SAMPLED_IMAGE {
public:
    explicit PROCESSABLE_SAMPLE(const IMAGE_PROCESSABLE& image) : image_(image) {}

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    PIXEL item(int row, int column) const override { return image_.item(row, column); }
    bool is_negative() const override { return image_.is_negative(); }
    bool has_external_alpha() const override { return image_.has_external_alpha(); }
    int alpha_item(int row, int column) const override { return image_.alpha_item(row, column); }
    bool is_foreground(const PIXEL& p) const override { return image_.is_foreground(p); }
    int n8_count(int row, int column) const override { return image_.n8_count(row, column); }
    bool is_excluded_pix_set() const override { return image_.is_excluded_pix_set(); }
    PIXEL excluded_pix() const override { return image_.excluded_pix(); }

private:
    const IMAGE_PROCESSABLE& image_;
};
