#pragma once
// Shared by the image tests: the one toolkit application object of a test
// program (made, never initialised, so no display is needed), pictures made
// from a function of (row, column), and a plain processable image that keeps
// its pixels as RGB bytes, which exercises the base class's own bodies.
#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <memory>
#include <string>

#include "imaging/image_in_fox.h"
#include "imaging/image_processable.h"
#include "settings/single_fox_application.h"

namespace image_test {

// Registers the toolkit application object for the whole test program.
class FOX_ENVIRONMENT : public ::testing::Environment {
public:
    explicit FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY display) : display_(display) {}
    void SetUp() override { scope_ = std::make_unique<FOX_APPLICATION_SCOPE>(display_); }
    void TearDown() override { scope_.reset(); }

private:
    FOX_APPLICATION_SCOPE::DISPLAY display_;
    std::unique_ptr<FOX_APPLICATION_SCOPE> scope_;
};

using COLOUR_AT = std::function<PIXEL(int r, int c)>;

// Raw RGB bytes of w x h pixels.
inline std::string rgb_of(int w, int h, const COLOUR_AT& colour) {
    std::string rgb;
    rgb.reserve(static_cast<std::size_t>(w) * h * 3);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const PIXEL p = colour(r, c);
            rgb += static_cast<char>(p.red());
            rgb += static_cast<char>(p.green());
            rgb += static_cast<char>(p.blue());
        }
    }
    return rgb;
}

// A varied picture: no two neighbours alike, dark and bright mixed.
inline PIXEL pattern(int r, int c) { return PIXEL((r * 37 + c * 11) % 256, (r * 5 + c * 53) % 256, (r * c * 7 + 3) % 256); }

// A dark frame-like shape on white: dark where the row or column is near
// the middle, white elsewhere.
inline PIXEL frame_like(int r, int c) {
    const bool dark = (r % 7 < 3) || (c % 5 == 0);
    return dark ? PIXEL(20 + r % 30, 40, 60 + c % 40) : PIXEL(250, 250, 250);
}

// An RGBA PNG file made with libpng, each pixel with the given alpha.
inline std::string rgba_png(int w, int h, const COLOUR_AT& colour, int alpha) {
    std::string rgba;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const PIXEL p = colour(r, c);
            rgba += static_cast<char>(p.red());
            rgba += static_cast<char>(p.green());
            rgba += static_cast<char>(p.blue());
            rgba += static_cast<char>(alpha);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    bytes.resize(size);
    return bytes;
}

// A toolkit-backed image of the picture.
inline std::shared_ptr<IMAGE_IN_FOX> fox_image(int w, int h, const COLOUR_AT& colour) {
    auto image = std::make_shared<IMAGE_IN_FOX>();
    image->make_from_rawdata(rgb_of(w, h, colour), w, h);
    return image;
}

// A processable image that holds raw RGB bytes and nothing else: the base
// class's own transform bodies run on it.
class RAW_IMAGE : public IMAGE_PROCESSABLE {
public:
    RAW_IMAGE() = default;
    RAW_IMAGE(int w, int h, const COLOUR_AT& colour) { make_from_rawdata(rgb_of(w, h, colour), w, h); }

    int width() const override { return width_; }
    int height() const override { return height_; }
    int bitcount() const override { return 24; }
    void make_direct(const std::string& internal, int w, int h) override {
        rgb_ = internal;
        width_ = w;
        height_ = h;
        update_bounds();
    }
    std::string new_internal_string(int r, int g, int b, int w, int h) const override {
        return rgb_of(w, h, [&](int, int) { return PIXEL(r, g, b); });
    }
    bool set_to_external(const std::string& bytes) override {
        IMAGE_IN_FOX decoded;
        if (!decoded.set_to_external(bytes)) return false;
        make_direct(decoded.pix_string(), decoded.width(), decoded.height());
        return true;
    }
    bool has_alpha() const override { return false; }
    bool has_internal_form(const std::string& s, int w, int h) const override {
        return s.size() == static_cast<std::size_t>(w) * h * 3;
    }
    PIXEL item(int r, int c) const override {
        const std::size_t i = (static_cast<std::size_t>(r) * width_ + c) * 3;
        return PIXEL(static_cast<unsigned char>(rgb_[i]), static_cast<unsigned char>(rgb_[i + 1]),
                     static_cast<unsigned char>(rgb_[i + 2]));
    }
    void put(const PIXEL& p, int r, int c) override {
        const std::size_t i = (static_cast<std::size_t>(r) * width_ + c) * 3;
        rgb_[i] = static_cast<char>(p.red());
        rgb_[i + 1] = static_cast<char>(p.green());
        rgb_[i + 2] = static_cast<char>(p.blue());
    }
    std::string to_string(int format) const override {
        IMAGE_IN_FOX copy;
        copy.make_from_rawdata(rgb_, width_, height_);
        return copy.to_string(format);
    }
    std::string to_internal(const std::string& rgb, int, int) const override { return rgb; }
    std::string pix_string() const override { return rgb_; }
    void delete_content() override {
        rgb_.clear();
        width_ = height_ = 0;
        update_bounds();
    }

protected:
    std::shared_ptr<IMAGE_PROCESSABLE> shallow_copy() const override { return std::make_shared<RAW_IMAGE>(*this); }
    const void* content_identity() const override { return rgb_.empty() ? nullptr : rgb_.data(); }

private:
    std::string rgb_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace image_test
