#pragma once
// What a frame record offers its analysis image: the values stored for the
// frame photograph (the extra-info row), the lens box in millimetres from the
// catalogue, and the writers that store newly found values back. The frame
// record implements it beside being an image record; the analysis image
// reaches it through the record it was made from.
#include <memory>
#include <string>

#include "imaging/image_processable.h"
#include "records/zusatzinfo.h"

class FRAME_ANALYSIS_STORE {
public:
    virtual ~FRAME_ANALYSIS_STORE() = default;

    // The stored analysis values of the photograph.
    virtual const B_ZUSATZINFO& zusatzinfo() const = 0;
    // Lens height and width of the product in millimetres (the product's
    // size in catalogue units times the collection's length unit); 0 when
    // the catalogue holds none.
    virtual double scheibenhoehe_in_mm() const = 0;
    virtual double scheibenbreite_in_mm() const = 0;

    // The bytes of the model's thumbnail as the database holds them (empty
    // when there are none).
    virtual std::string thumbnail_bytes() = 0;
    // The archive's original photograph of the model when there is one,
    // otherwise the model's own large image.
    virtual std::shared_ptr<IMAGE_PROCESSABLE> raw_image() = 0;

    // The writers store a value when overwriting is on or the stored one is 0.
    virtual bool is_overwrite_on() const = 0;
    // Lower, median and upper background grey; only 0 <= lower <= upper <= 255 is stored.
    virtual void set_gray(int lower, int med, int upper) = 0;
    virtual void set_symmetry(int column) = 0;
    virtual void set_upper_edge(int row) = 0;
    virtual void set_scale_vertical(int scheibenhoehe_in_pixel) = 0;
    virtual void set_scale_horizontal(int scheibenbreite_in_pixel) = 0;
    virtual void set_height_base(int row, int column) = 0;
    // Stored when overwriting is on or the stored colour is (0, 0, 0).
    virtual void set_lens_rgb(int red, int green, int blue) = 0;

protected:
    FRAME_ANALYSIS_STORE() = default;
    FRAME_ANALYSIS_STORE(const FRAME_ANALYSIS_STORE&) = default;
    FRAME_ANALYSIS_STORE& operator=(const FRAME_ANALYSIS_STORE&) = default;
};
