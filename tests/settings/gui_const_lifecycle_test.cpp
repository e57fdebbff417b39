// The shared settings object's life: absent until the start makes it with a
// language, one object while its scope lasts, gone for good afterwards. One
// test, because the object is made once per program.
#include <gtest/gtest.h>

#include <string>

#include "settings/gui_const.h"
#include "settings/gui_const_repos.h"
#include "support/broken_contract.h"

TEST(GuiConstLifecycle, MadeOnceWithALanguageAndGoneAfterItsScope) {
    EXPECT_EQ(broken_contract([] { GUI_CONST::const_(); }), "GUI_CONST.const: made");
    EXPECT_EQ(broken_contract([] { SETTINGS_SCOPE nameless(""); }), "GUI_CONST_REPOS.set_language: non_void");
    {
        SETTINGS_SCOPE settings("German");
        EXPECT_EQ(GUI_CONST::const_().dir_name_language(), "German");
        EXPECT_TRUE(GUI_CONST::const_().only_one_instance());
    }
    EXPECT_EQ(broken_contract([] { GUI_CONST::const_(); }), "GUI_CONST.const: not_torn_down");
    EXPECT_EQ(broken_contract([] { SETTINGS_SCOPE again("German"); }), "SETTINGS_SCOPE.make: first");
}
