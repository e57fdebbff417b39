/*
 * Keeps the bindings in the order they were made and searches them from the front, so that order
 * settles overlaps.
 */
#include "shell/fox_handlers.h"

#include "settings/contract.h"

void FOX_HANDLERS::add(FX::FXuint type, FX::FXuint first, FX::FXuint last, HANDLER handler) {
    require(static_cast<bool>(handler), "FOX_HANDLERS.add: handler_given");
    require(first <= last, "FOX_HANDLERS.add: range");
    // Only an identical range is replaced, and it keeps its place. Binding id 7 after 5..9 adds an
    // entry that is never reached, since 5..9 is found first.
    for (BINDING& binding : bindings_) {
        if (binding.type == type && binding.first == first && binding.last == last) {
            binding.handler = std::move(handler);
            return;
        }
    }
    bindings_.push_back(BINDING{type, first, last, std::move(handler)});
}

const FOX_HANDLERS::BINDING* FOX_HANDLERS::binding_for(FX::FXuint type, FX::FXuint id) const {
    for (const BINDING& binding : bindings_) {
        if (binding.type == type && binding.first <= id && id <= binding.last) return &binding;
    }
    return nullptr;
}

bool FOX_HANDLERS::takes(FX::FXuint type, FX::FXuint id) const { return binding_for(type, id) != nullptr; }

std::optional<long> FOX_HANDLERS::dispatch(FX::FXObject* sender, FX::FXSelector selector, void* ptr) const {
    const BINDING* binding = binding_for(FXSELTYPE(selector), FXSELID(selector));
    // None differs from a handler's 0: FOX_DISPATCH returns the 0 and goes to the toolkit's map
    // only on none.
    if (binding == nullptr) return std::nullopt;
    // A copy: the handler may bind or rebind while it runs.
    const HANDLER handler = binding->handler;
    return handler(sender, selector, ptr);
}
