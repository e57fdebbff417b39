#pragma once
// CHECKED_SLIDER: a graded criterion. A check button with the criterion's
// caption above a horizontal slider over an integer range (0..100, step 5
// when new), and on request a caption under each end of the slider.
// Callers work with the relative value, 0.0 at the lower end and 1.0 at the
// upper end. Moving the slider makes the criterion important: the target
// first sees the move (with the check button as it was), then the button
// is checked. Only the finished move counts; the stream of changes while
// the slider is dragged forwards nothing.
#include "pages/checked_component.h"

class CHECKED_SLIDER : public CHECKED_COMPONENT {
    FXDECLARE(CHECKED_SLIDER)
public:
    static constexpr double rel_min = 0.0;
    static constexpr double rel_max = 1.0;
    static constexpr int initial_min = 0;
    static constexpr int initial_max = 100;
    static constexpr int initial_increment = 5;

    // Builds the widget with its check button (the label) and the slider.
    // On a touch screen the slider's head is 5/2 as wide and its slot twice
    // as thick as the toolkit's. Contracts of CHECKED_COMPONENT.
    static CHECKED_SLIDER* make(FX::FXComposite* parent, maybe_text label, FX::FXSelector ident);

    int value() const override;
    void set_value(int v) override;
    int min() const override { return min_; }
    int max() const override { return max_; }
    // max - min; contract "pos" on the result.
    int range() const;
    // Contract "range_pos" (b > a). The toolkit moves the position into the
    // new range when it lies outside.
    void set_range(int a, int b);
    // Contract "increment_pos" (n > 0).
    void set_increment(int n);

    // (value - min) / range, unrounded.
    double rel_value() const;
    // Moves the slider to min + round(range * v), halves rounded away from
    // zero. Contract "val_valid" (0.0 <= v <= 1.0). Sends nothing.
    void set_rel_value(double v);

    // Appends a caption under each end of the slider, in a row below it made
    // at the first call. Contracts "low_exist" and "high_exist" (each text is
    // given and not empty).
    void set_limit_names(maybe_text low, maybe_text high);

    FX::FXSlider* sl() const { return sl_; }
    // Null until set_limit_names made it.
    FX::FXHorizontalFrame* limits() const { return limits_; }

    // The user finished moving the slider: forwarded to the target when
    // there is one, then the check button is checked. Contract "event_exists".
    long on_slide(FX::FXObject* sender, FX::FXSelector sel, void* ptr);
    long on_control(FX::FXObject* sender, FX::FXSelector sel, void* ptr) override { return on_slide(sender, sel, ptr); }

protected:
    CHECKED_SLIDER() = default;

private:
    CHECKED_SLIDER(FX::FXComposite* parent, maybe_text label, FX::FXSelector ident);

    FX::FXSlider* sl_ = nullptr;
    FX::FXHorizontalFrame* limits_ = nullptr;
    int min_ = initial_min;
    int max_ = initial_max;
};
