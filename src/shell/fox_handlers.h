#pragma once
// How the program's windows answer toolkit messages. FOX 1.6 message maps
// are static tables fixed when the program is compiled; our windows bind
// their handlers while they are built instead (a page binds its timer, the
// main window its tab book). So each such window keeps one table of
// bindings, keyed by message type and a range of message ids, and looks a
// message up there before the toolkit's own map sees it:
//
//     class PAGE : public FOX_DISPATCH<FX::FXHorizontalFrame> { ... };
//     handlers().add(FX::SEL_TIMEOUT, id_send, [this](auto*, auto, auto*) { ... return 1L; });
//
// A message no binding takes goes to the toolkit class's own `handle`, so
// painting, layout and every built-in behaviour stay as they were. Message
// ids come from the toolkit's symbols (FXWindow::ID_LAST and its kin), never
// from fixed numbers, since they differ between toolkit versions.
#include <functional>
#include <optional>
#include <vector>

#include <fx.h>

class FOX_HANDLERS {
public:
    // A handler gets what the toolkit passes: the sender (never null for a
    // real message), the selector and the message's data, which may be null
    // for a real message (an unchecked box, position 0).
    using HANDLER = std::function<long(FX::FXObject* sender, FX::FXSelector selector, void* ptr)>;

    // Binds messages of the type whose id lies in first..last. Binding the
    // same type and range again replaces the earlier handler, so the table
    // holds one binding per key. Contracts "handler_given" and "range"
    // (first <= last).
    void add(FX::FXuint type, FX::FXuint first, FX::FXuint last, HANDLER handler);
    void add(FX::FXuint type, FX::FXuint id, HANDLER handler) { add(type, id, id, std::move(handler)); }

    // Whether a binding takes messages of that type and id.
    bool takes(FX::FXuint type, FX::FXuint id) const;
    // The number of bindings.
    std::size_t count() const { return bindings_.size(); }

    // Runs the handler bound to the message's type and id and answers its
    // result; none when no binding takes the message. Where ranges overlap,
    // the binding made first wins.
    std::optional<long> dispatch(FX::FXObject* sender, FX::FXSelector selector, void* ptr) const;

private:
    struct BINDING {
        FX::FXuint type, first, last;
        HANDLER handler;
    };
    const BINDING* binding_for(FX::FXuint type, FX::FXuint id) const;

    std::vector<BINDING> bindings_;
};

// A toolkit class with a table of bindings in front of its own message map.
template <class FX_BASE>
class FOX_DISPATCH : public FX_BASE {
public:
    using FX_BASE::FX_BASE;

    long handle(FX::FXObject* sender, FX::FXSelector selector, void* ptr) override {
        if (const std::optional<long> answer = handlers_.dispatch(sender, selector, ptr)) return *answer;
        return FX_BASE::handle(sender, selector, ptr);
    }

    FOX_HANDLERS& handlers() { return handlers_; }
    const FOX_HANDLERS& handlers() const { return handlers_; }

private:
    FOX_HANDLERS handlers_;
};
