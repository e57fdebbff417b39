#pragma once
// The processable image whose pixels live in a toolkit image object: what
// every image of the program is at run time (the portrait, each frame image,
// the try-on result, the intro picture, the reflection texture). Thumbnails
// use its icon kind, ICON_IN_FOX.
//
// Image-file bytes are decoded by our own codecs and the toolkit image is
// built from the decoded pixels; the toolkit never parses file bytes itself.
// The toolkit keeps every picture as 4-byte pixels (red, green, blue and a
// fourth byte) whatever the format; `has_alpha` and `bitcount` tell the
// format that was loaded (true and 32 for PNG, false and 24 for JPEG and
// BMP), not the buffer layout. The picture's own fourth byte is not the
// alpha plane; nothing here reads it, and the images written never carry it.
//
// Ownership: the toolkit image is held by shared ownership. A clone shares it
// until it loads its own; every load or rebuilding transform drops this
// image's reference, and the toolkit image is destroyed (its server-side
// resources first) when the last holder lets it go, exactly once.
//
// Realising: a toolkit image is realised right after it is loaded when the
// toolkit application has been initialised (a display is open); without a
// display images are loaded, processed and saved all the same. A realised
// image whose pixels change in place is rendered again: at once after whole
// picture edits, and for single-pixel writes when `content` is next asked
// for or `refresh` is called. A working copy (working_copy) stays off the
// display, whatever it loads or becomes: it is never realised, so that work
// on pixels nobody looks at sends none of them to the display.
#include <memory>
#include <string>

// fx.h first: the toolkit's class headers rely on its types.
#include <fx.h>
#include <FXBMPIcon.h>
#include <FXBMPImage.h>
#include <FXJPGIcon.h>
#include <FXJPGImage.h>
#include <FXPNGIcon.h>
#include <FXPNGImage.h>

#include "imaging/image_processable.h"

class IMAGE_IN_FOX : public IMAGE_PROCESSABLE {
public:
    // An image without content: a prototype that is cloned and then loaded.
    IMAGE_IN_FOX() = default;
    ~IMAGE_IN_FOX() override = default;

    // The options every toolkit image is made with: the image keeps and owns
    // its client-side buffer.
    static FX::FXuint standard_options() { return FX::IMAGE_KEEP | FX::IMAGE_OWNED; }
    // True when the options keep the client-side buffer.
    static bool options_condition(FX::FXuint options) { return (options & FX::IMAGE_KEEP) != 0; }

    // ---- content
    // The toolkit image for drawing, rendered first when its pixels changed;
    // null when there is no content.
    std::shared_ptr<FX::FXImage> content() const;
    // Takes a toolkit image as the content and refreshes the size fields
    // from it; none releases the content as delete_content does, so that no
    // size is left to address pixels that are gone.
    void set_content(std::shared_ptr<FX::FXImage> image);
    // Renders the realised toolkit image again when single pixels were written.
    void refresh() const;

    // A copy with every attribute whose toolkit image is made straight from
    // this buffer (all four bytes of each pixel) and that stays off the
    // display; it must never be drawn.
    std::shared_ptr<IMAGE_PROCESSABLE> working_copy() const override;

    // ---- loading
    [[nodiscard]] bool set_to_external(const std::string& image_file_bytes) override;
    // Loads with the given toolkit options.
    [[nodiscard]] bool set_with_options(const std::string& image_file_bytes, FX::FXuint options);
    // A new toolkit image of the bytes' format (told by their signature),
    // made with the options and filled with the decoded picture; sets
    // has_alpha. Null when the bytes cannot be decoded; an unknown signature
    // throws "Format is not supported!".
    std::shared_ptr<FX::FXImage> identify_image_with_options(const std::string& image_file_bytes,
                                                             FX::FXuint options);
    // The same with the toolkit's default options.
    std::shared_ptr<FX::FXImage> identify_image(const std::string& image_file_bytes);
    // A new toolkit image of the class that the format id names (1 JPEG,
    // 2 PNG, 3 BMP), decoding the bytes as that format without a signature
    // test; another id throws "Format is not supported!". Null when the bytes
    // cannot be decoded as that format.
    std::shared_ptr<FX::FXImage> enforce_image(const std::string& image_file_bytes, int format);

    // ---- sizes
    int width() const override { return width_; }
    int height() const override { return height_; }
    int bitcount() const override { return 8 * channels(); }
    bool has_alpha() const override { return has_alpha_; }
    // Bytes of one row of the toolkit's buffer and of the whole buffer.
    int rowlength() const { return width_ * bytes_per_buffer_pixel; }
    long long byte_count() const { return static_cast<long long>(rowlength()) * height_; }

    // ---- pixels
    PIXEL item(int r, int c) const override;
    void put(const PIXEL& p, int r, int c) override;
    std::string pix_string() const override;
    // The internal form is raw RGB: 3 bytes a pixel, rows from the top.
    bool has_internal_form(const std::string& s, int w, int h) const override;
    std::string to_internal(const std::string& rgb, int w, int h) const override;
    std::string new_internal_string(int r, int g, int b, int w, int h) const override;
    // Builds a new toolkit image (a BMP one) of w x h pixels straight from
    // the RGB bytes; alpha plane, negative flag and threshold are kept.
    void make_direct(const std::string& rgb, int w, int h) override;

    // The toolkit's buffer as a pixel view for the kernels (4 bytes a
    // pixel), valid until the picture is next replaced, cropped or scaled;
    // after writing through it call `changed_in_place`.
    MUTABLE_PIXEL_VIEW buffer_view();
    PIXEL_VIEW buffer_view() const;
    // Renders a realised image again after its buffer was changed in place.
    void changed_in_place();
    // The buffer is being changed in place pixel by pixel: the image is
    // rendered again when it is next drawn, as after put.
    void rendered_when_drawn() { needs_render_ = true; }

    // ---- image-file bytes (never with alpha)
    std::string to_string(int format) const override;
    std::string bmp_string() const;
    std::string jpg_string() const;
    std::string png_string() const;

    // ---- transforms done by the toolkit
    void crop(int x, int y, int w, int h) override;
    void scale_non_conform(double sx, double sy) override;

    // ---- fills and inversion by the pixel kernels on the buffer (fills.cpp);
    // the same pixels as the per-pixel bodies of IMAGE_PROCESSABLE.
    void uniform_background(int red, int green, int blue) override;
    void uniform_background_with_exception(int red, int green, int blue, const PIXEL& exception) override;
    void uniform_complement(int red, int green, int blue, int r1, int c1, int r2, int c2) override;
    // Writes the run straight into the buffer; rendered later, like put.
    void put_run(const PIXEL& p, int r, int c1, int c2) override;
    void negative() override;

    // ---- release
    // Drops the content (the routine called `delete`); safe to repeat.
    void delete_content() override;
    // Detaches the toolkit image from its server-side resources.
    void detach();

protected:
    IMAGE_IN_FOX(const IMAGE_IN_FOX&) = default;
    IMAGE_IN_FOX& operator=(const IMAGE_IN_FOX&) = default;

    // The toolkit object for a picture of the format: the image classes
    // here, the icon classes in ICON_IN_FOX.
    virtual FX::FXImage* new_toolkit_image(int format, FX::FXuint options, int w, int h) const;

    std::shared_ptr<IMAGE_PROCESSABLE> shallow_copy() const override;
    const void* content_identity() const override { return cached_content_.get(); }
    PIXEL_VIEW kernel_view(std::string& keep) const override;

    static constexpr int bytes_per_buffer_pixel = 4;

private:
    // Decodes the bytes as the format and builds the toolkit image; null on failure.
    std::shared_ptr<FX::FXImage> decode_into_toolkit_image(const std::string& bytes, int format,
                                                           FX::FXuint options);
    // A toolkit image of w x h pixels filled from RGB bytes, fourth byte 255.
    std::shared_ptr<FX::FXImage> toolkit_image_from_rgb(int format, FX::FXuint options, const std::uint8_t* rgb,
                                                        int w, int h) const;
    // A toolkit image of w x h pixels that owns a new buffer, which
    // fill(buffer bytes) fills.
    template <typename FILL>
    std::shared_ptr<FX::FXImage> toolkit_image_filled(int format, FX::FXuint options, int w, int h, FILL fill) const;
    // Hands a toolkit image over to shared ownership: when the last holder
    // lets go, its server-side resources are destroyed and it is deleted.
    std::shared_ptr<FX::FXImage> own(FX::FXImage* image) const;
    // Size fields and bounds from the toolkit image, then realises it.
    void make_data_fields();
    void update_data_fields();
    // Drops this image's reference to a toolkit image it no longer uses;
    // with garbage collection off, the toolkit image is kept for the run.
    void delete_this(std::shared_ptr<FX::FXImage>& image);
    void render_if_realised() const;
    std::size_t buffer_offset(int r, int c) const {
        return (static_cast<std::size_t>(r) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(c)) *
               bytes_per_buffer_pixel;
    }
    std::uint8_t* data() const;

    std::shared_ptr<FX::FXImage> cached_content_;
    bool has_alpha_ = false;
    int width_ = 0;
    int height_ = 0;
    // Single pixels were written since the toolkit image was last rendered.
    mutable bool needs_render_ = false;
    // Never realised (a working copy).
    bool off_display_ = false;
};
