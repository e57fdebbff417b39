#pragma once
// A small in-memory image for the histogram tests: pixels, an optional alpha
// plane, the negative flag, a grey threshold and an excluded colour. Its
// foreground test and neighbour count follow the processable image's rules:
// grey value below the threshold is foreground, a neighbour outside the
// image counts as white.
#include <string>
#include <vector>

#include "colour/sampled_image.h"

class FIXTURE_IMAGE : public SAMPLED_IMAGE {
public:
    FIXTURE_IMAGE(int width, int height, const PIXEL& fill = PIXEL())
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill) {}

    int width() const override { return width_; }
    int height() const override { return height_; }
    PIXEL item(int row, int column) const override {
        const PIXEL& stored = pixels_[index(row, column)];
        return PIXEL(stored.red(), stored.green(), stored.blue());
    }
    bool is_negative() const override { return negative_; }
    bool has_external_alpha() const override {
        return alpha_.size() == static_cast<std::size_t>(width_ * height_);
    }
    int alpha_item(int row, int column) const override {
        return static_cast<unsigned char>(alpha_.at(index(row, column)));
    }
    bool is_foreground(const PIXEL& p) const override { return p.gray() < bg_threshold_; }
    int n8_count(int row, int column) const override {
        int n = 0;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                if (dr == 0 && dc == 0) continue;
                int r = row + dr;
                int c = column + dc;
                PIXEL p = (r < 0 || c < 0 || r >= height_ || c >= width_) ? PIXEL(255, 255, 255) : item(r, c);
                if (is_foreground(p)) ++n;
            }
        }
        return n;
    }
    bool is_excluded_pix_set() const override { return !(excluded_ == PIXEL()); }
    PIXEL excluded_pix() const override { return excluded_; }

    void put(const PIXEL& p, int row, int column) { pixels_[index(row, column)] = p; }
    void fill_rect(const PIXEL& p, int first_row, int first_column, int last_row, int last_column) {
        for (int r = first_row; r <= last_row; ++r)
            for (int c = first_column; c <= last_column; ++c) put(p, r, c);
    }
    void set_alpha(std::string plane) { alpha_ = std::move(plane); }
    void set_negative(bool b) { negative_ = b; }
    void set_bg_threshold(int t) { bg_threshold_ = t; }
    void set_excluded_pix(const PIXEL& p) { excluded_ = p; }
    // Inverts every pixel and flips the negative flag, as the processable image does.
    void negative() {
        for (auto& p : pixels_) p = p.complement();
        negative_ = !negative_;
    }

private:
    std::size_t index(int row, int column) const { return static_cast<std::size_t>(row * width_ + column); }

    int width_;
    int height_;
    std::vector<PIXEL> pixels_;
    std::string alpha_;
    bool negative_ = false;
    int bg_threshold_ = 128;
    PIXEL excluded_;
};
