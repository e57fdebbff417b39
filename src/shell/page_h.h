#pragma once
// PAGE_H: the audio-help page, page −1, the tab book's first tab
// ("Audio-Hilfe"). It is never a place to stay: a click on its tab sends
// the user straight back to the page they came from and plays that page's
// most recent prompt again; each further click plays the one before it,
// after the oldest the newest again. When prompts play only on demand, this
// tab is how the user hears them. The replay itself is never recorded.
#include "shell/canvas_page.h"

class PAGE_H final : public CANVAS_PAGE {
public:
    enum : FX::FXuint { id_last = PAGE::id_last + 2 };

    explicit PAGE_H(FX::FXComposite* tabbook) : CANVAS_PAGE(tabbook) {}

    int page_no() const override { return -1; }
    // Back to `previous` (started again with −1 as the page before), then
    // the replay. Neither counts a visit of this page nor replaces the
    // session's prompt history. Contracts "valid_previous" and "start_condition".
    void start(int previous) override;
    // Plays the current entry of the shown page's prompt history, even in
    // the on-demand mode and without recording it, and moves the history one
    // entry back; the history's switches and this page's own history are
    // restored afterwards. Nothing for no or an empty history. Contract "audio_def".
    void repeat_audio_help();
};
