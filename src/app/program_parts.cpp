/*
 * Fills a MAIN_WINDOW::PARTS with makers instead of finished objects. Nothing is built here: each
 * lambda creates its object when called, with the tabbook or connection its caller passes.
 */
#include "app/program_parts.h"

#include "catalogue/cat_factory.h"
#include "pages/page1.h"
#include "pages/page2.h"
#include "pages/page3.h"
#include "pages/page4.h"
#include "shell/fittings_pre_selection.h"
#include "shell/page0.h"
#include "shell/page_h.h"
#include "shell/page_switch.h"

MAIN_WINDOW::PARTS program_parts() {
    MAIN_WINDOW::PARTS parts;
    // Position counts: PAGE_H sits at index 0, PAGE0 at 1 and PAGE_SWITCH at 6, so an insertion
    // shifts every later page.
    parts.pages = {
        [](FX::FXComposite* tabbook) { return new PAGE_H(tabbook); },
        [](FX::FXComposite* tabbook) { return new PAGE0(tabbook); },
        [](FX::FXComposite* tabbook) { return new PAGE1(tabbook); },
        [](FX::FXComposite* tabbook) { return new PAGE2(tabbook); },
        [](FX::FXComposite* tabbook) { return new PAGE3(tabbook); },
        [](FX::FXComposite* tabbook) { return new PAGE4(tabbook); },
        [](FX::FXComposite* tabbook) { return new PAGE_SWITCH(tabbook); },
    };
    parts.pre_selection = [] { return std::make_unique<FITTINGS_PRE_SELECTION>(); };
    parts.cat_factory = [](RDBMS& db) { return std::make_shared<CAT_FACTORY>(db); };
    return parts;
}
