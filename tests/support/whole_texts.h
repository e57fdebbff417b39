#pragma once
// Finds the texts a window shows cut off, for tests of the pages' layout
// under a display. It walks the shown part of a window's widget tree and
// lists every text widget whose text does not fit:
// - a label (and so every button, radio button, check button and tab) or
//   a group box (whose title is its caption) narrower or lower than its
//   default size, which the toolkit computes from the text, the icon, the
//   padding and, for a box, its children;
// - a text field narrower than the text it holds (a field scrolls a text
//   that is too wide, so the start or the end of it is hidden), and a text
//   area narrower or lower than its lines;
// - any of these reaching out of one of the windows it lies in (a page
//   too large for the main window cuts what sticks out).
// Hidden widgets and everything inside them are not looked at: pages other
// than the current one, boxes a page hides.
//
//     EXPECT_TRUE(whole_texts::all_whole(window)) << "the closing page, forms filled";
#include <fx.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace whole_texts {

// One text widget whose text is not shown whole.
struct CUT {
    std::string widget;  // the toolkit class, e.g. "FXLabel"
    std::string text;    // its text (a label's first line)
    int x = 0, y = 0;    // position in the window walked
    int width = 0, height = 0;
    int needed_width = 0, needed_height = 0;
    std::string why;
};

namespace detail {

inline std::string first_line(const FX::FXString& text) {
    const std::string whole = text.text();
    return whole.substr(0, whole.find('\n'));
}

// The widget's text and the width and height it needs to show it; false for
// a widget that shows no text of its own.
inline bool needs(FX::FXWindow* widget, std::string& text, int& w, int& h) {
    if (widget->isMemberOf(FXMETACLASS(FX::FXLabel))) {
        auto* label = static_cast<FX::FXLabel*>(widget);
        text = first_line(label->getText());
        w = label->getDefaultWidth();
        h = label->getDefaultHeight();
        return !label->getText().empty();
    }
    if (widget->isMemberOf(FXMETACLASS(FX::FXGroupBox))) {
        auto* box = static_cast<FX::FXGroupBox*>(widget);
        text = first_line(box->getText());
        w = box->getDefaultWidth();
        h = box->getDefaultHeight();
        return true;
    }
    if (widget->isMemberOf(FXMETACLASS(FX::FXTextField))) {
        auto* field = static_cast<FX::FXTextField*>(widget);
        const FX::FXString content = field->getText();
        text = content.text();
        const int frame = field->getPadLeft() + field->getPadRight() + 2 * field->getBorderWidth();
        w = content.empty() ? 0 : frame + field->getFont()->getTextWidth(content);
        h = field->getDefaultHeight();
        return true;
    }
    if (widget->isMemberOf(FXMETACLASS(FX::FXText))) {
        auto* area = static_cast<FX::FXText*>(widget);
        text = first_line(area->getText());
        w = area->getContentWidth();
        h = area->getContentHeight();
        return area->getLength() > 0;
    }
    return false;
}

inline void walk(FX::FXWindow* widget, FX::FXWindow* top, std::vector<CUT>& found) {
    for (FX::FXWindow* child = widget->getFirst(); child != nullptr; child = child->getNext()) {
        if (!child->shown()) continue;
        std::string text;
        int w = 0, h = 0;
        if (needs(child, text, w, h)) {
            CUT cut{child->getClassName(), text, 0, 0, child->getWidth(), child->getHeight(), w, h, {}};
            if (w > cut.width) cut.why = "too narrow";
            else if (h > cut.height) cut.why = "too low";
            // The widget's rectangle must lie within every window around it.
            for (FX::FXWindow* inner = child; inner != top && inner->getParent() != nullptr;
                 inner = inner->getParent()) {
                cut.x += inner->getX();
                cut.y += inner->getY();
                const FX::FXWindow* outer = inner->getParent();
                if (cut.why.empty() && (cut.x < 0 || cut.y < 0 || cut.x + cut.width > outer->getWidth() ||
                                        cut.y + cut.height > outer->getHeight()))
                    cut.why = std::string("out of its ") + outer->getClassName();
            }
            if (!cut.why.empty()) found.push_back(cut);
        }
        walk(child, top, found);
    }
}

}  // namespace detail

// The text widgets shown in the window (the window itself not counted)
// whose text is cut, in the order of the widget tree.
inline std::vector<CUT> cut_texts(FX::FXWindow* window) {
    std::vector<CUT> found;
    detail::walk(window, window, found);
    return found;
}

// The cut texts as a table for a test's failure message, one line each.
inline std::string table(const std::vector<CUT>& cut) {
    std::string out;
    for (const CUT& c : cut) {
        out += c.widget + " \"" + c.text + "\" at " + std::to_string(c.x) + "," + std::to_string(c.y) + " is " +
               std::to_string(c.width) + "x" + std::to_string(c.height) + ", needs " + std::to_string(c.needed_width) +
               "x" + std::to_string(c.needed_height) + ": " + c.why + "\n";
    }
    return out;
}

// Success when every text the window shows is whole; otherwise a failure
// that lists the cut texts.
inline testing::AssertionResult all_whole(FX::FXWindow* window) {
    const std::vector<CUT> cut = cut_texts(window);
    if (cut.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "cut texts:\n" << table(cut);
}

}  // namespace whole_texts
