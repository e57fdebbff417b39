#pragma once
// Root of every image class: image-file strings, decoded bitmaps and the
// processable images. Each heir holds and types its own content (file bytes,
// a toolkit image, decoded rows); what they share is their size.
class IMAGE_ABSTRACT {
public:
    virtual ~IMAGE_ABSTRACT() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // Bits per pixel.
    virtual int bitcount() const = 0;
    int pixel_count() const { return width() * height(); }
    // Printing is not offered; heirs may give it a body.
    virtual void to_printer() {}

protected:
    IMAGE_ABSTRACT() = default;
    IMAGE_ABSTRACT(const IMAGE_ABSTRACT&) = default;
    IMAGE_ABSTRACT& operator=(const IMAGE_ABSTRACT&) = default;
};
