#pragma once
// The configuration of one installation: database connection, the local
// database server's programs, look, how the portrait is taken and which
// camera prompts are spoken, commercial settings and operating modes.
//
// set_ini_values fills it once: every entry's default first, then the
// installation folder is found and the settings file "vexa.ini" in its "bin"
// folder is read (or, without a file, two environment variables are used).
// Afterwards it is only read, except for dir_portrait, which follows the
// folder the user last accepted in the portrait file dialog. Nothing is ever
// written back.
//
// The password (passw) is never traced, shown or logged.
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/ini_pwd.h"
#include "settings/ini_table.h"
#include "settings/string_helper.h"

class GUI_INI : public STRING_HELPER {
public:
    static constexpr std::int32_t default_fontsize = 10;
    static constexpr std::int32_t min_fontsize = 6;
    static constexpr std::int32_t max_fontsize = 100;
    static constexpr std::int32_t min_height_portrait = 320;
    static constexpr std::string_view default_wave_howto_photo = "01_howto_photo_generic.wav";
    static constexpr std::string_view default_wave_howto_photo2 = "01_howto_photo2_generic.wav";
    static constexpr std::string_view photo_option_twain = "twain";
    static constexpr std::string_view photo_option_twain_hidden = "twain_hidden";
    static constexpr std::string_view photo_option_newest_file = "newest_file";
    static constexpr std::string_view photo_option_file = "file";
    static constexpr std::string_view morvek_www = "www.luxtora-morvek.de";
    // Name of the settings file and of the folder below the installation
    // folder that holds it.
    static constexpr std::string_view ini_file_name = "vexa.ini";
    static constexpr std::string_view ini_folder_name = "bin";
    // The environment variables consulted.
    static constexpr const char* env_installation = "Vexa";
    static constexpr const char* env_server_path = "MySQL";
    static constexpr const char* env_admin_name = "MySQLServer";

    GUI_INI() = default;
    virtual ~GUI_INI() = default;

    // Fills the whole model: defaults, installation folder, settings file or
    // environment fallback. Called once, by the shared settings object.
    void set_ini_values();
    // Sets dir_name_vexa: the working directory's parent when its bin folder
    // holds the settings file, else the folder named by "Vexa" when that one's
    // does, else the working directory's parent again.
    void set_dir_name_vexa();
    void set_dir_name_vexa_explicit(const std::string& dir) { dir_name_vexa_ = dir; }
    // dir_name_vexa/bin/vexa.ini. Contract: dir_name_vexa is set ("dir_name_set").
    std::string ini_file() const;
    // A new table of every settings entry, each bound to its setter here.
    INI_TABLE ini_table();

    // ---- setters: each takes an accepted entry value as text ----
    void set_admin_name(const std::string& value) { admin_name_ = value; }
    void set_assistant_names(const std::string& value);
    void set_audio_on_demand(const std::string& value) { is_audio_on_demand_ = read_bool(value); }
    void set_camera(const std::string& value);
    void set_db_name(const std::string& value) { database_name_ = value; }
    void set_dir_portrait(const std::string& value);
    void set_enter_eye_dist(const std::string& value) { enter_eye_dist_ = read_bool(value); }
    void set_fontsize(const std::string& value);
    void set_fontsize_widget(const std::string& value);
    void set_height_portrait(const std::string& value);
    void set_gui_colors(const std::string& value) { gui_colors_ = value; }
    void set_host(const std::string& value) { host_ = value; }
    void set_instid(const std::string& value) { instid_ = value; }
    void set_licensee(const std::string& value) { licensee_ = value; }
    void set_margin(const std::string& value);
    void set_mwst(const std::string& value);
    void set_outlet(const std::string& value) { outlet_ = value; }
    void set_outlet_only(const std::string& value) { is_outlet_only_ = read_bool(value); }
    void set_passw(const std::string& value) { passw_ = value; }
    void set_pwd_key(const std::string& value) { pwd_key_ = value; }
    void set_server_path(const std::string& value);
    void set_stock_first(const std::string& value) { is_stockfirst_ = read_bool(value); }
    void set_stock_only(const std::string& value) { is_stockonly_ = read_bool(value); }
    void set_switch_gc(const std::string& value) { is_switch_gc_ = read_bool(value); }
    void set_touchscreen(const std::string& value) { is_touchscreen_ = read_bool(value); }
    void set_photo_option(const std::string& value) { photo_option_ = standard_form(value); }
    void set_unsupervised(const std::string& value) { is_unsupervised_ = read_bool(value); }
    void set_userid(const std::string& value) { userid_ = value; }
    void set_with_price(const std::string& value) { is_with_price_ = read_bool(value); }

    // ---- attributes ----
    const std::string& admin_name() const { return admin_name_; }
    const std::string& assistant_names() const { return assistant_names_; }
    const std::string& database_name() const { return database_name_; }
    const std::string& dir_name_vexa() const { return dir_name_vexa_; }
    const std::string& dir_portrait() const { return dir_portrait_; }
    const std::string& gui_colors() const { return gui_colors_; }
    const std::string& host() const { return host_; }
    const std::string& instid() const { return instid_; }
    const std::string& licensee() const { return licensee_; }
    const std::string& outlet() const { return outlet_; }
    const std::string& passw() const { return passw_; }
    const std::string& photo_option() const { return photo_option_; }
    // The key that unscrambles the "pwd" entry.
    const std::string& pwd_key() const { return pwd_key_; }
    const std::string& server_path() const { return server_path_; }
    const std::string& userid() const { return userid_; }
    const std::string& wave_howto_photo() const { return wave_howto_photo_; }
    const std::string& wave_howto_photo2() const { return wave_howto_photo2_; }
    bool enter_eye_dist() const { return enter_eye_dist_; }
    bool is_audio_on_demand() const { return is_audio_on_demand_; }
    bool is_outlet_only() const { return is_outlet_only_; }
    bool is_stockfirst() const { return is_stockfirst_; }
    bool is_stockonly() const { return is_stockonly_; }
    bool is_switch_gc() const { return is_switch_gc_; }
    bool is_touchscreen() const { return is_touchscreen_; }
    bool is_unsupervised() const { return is_unsupervised_; }
    bool is_with_price() const { return is_with_price_; }
    std::int32_t height_portrait() const { return height_portrait_; }
    std::int32_t text_fontsize() const { return text_fontsize_; }
    std::int32_t widget_fontsize_explicit() const { return widget_fontsize_explicit_; }
    // The control font size: the configured one when it is above
    // min_fontsize, otherwise the text font size + 2.
    std::int32_t widget_fontsize() const;
    float margin() const { return margin_; }
    float mwstsatz() const { return mwstsatz_; }

private:
    using setter_method = void (GUI_INI::*)(const std::string&);
    INI_SETTER bound(setter_method method);
    // The table that reads the scrambling key; it is read before the other
    // entries so that a "pwd" line decodes with the configured key wherever
    // the two lines stand in the file.
    INI_TABLE scrambling_key_table();
    void use_environment_fallback();
    static bool read_bool(const std::string& value);
    static std::int32_t clamp_fontsize(const std::string& value, const char* where);

    std::string admin_name_;
    std::string assistant_names_;
    std::string database_name_;
    std::string dir_name_vexa_;
    std::string dir_portrait_;
    std::string gui_colors_;
    std::string host_;
    std::string instid_;
    std::string licensee_;
    std::string outlet_;
    std::string passw_;
    std::string photo_option_;
    // The built-in key until the settings name another, so that the entry
    // table decodes a "pwd" line also when it is used on its own.
    std::string pwd_key_{INI_PWD::default_scrambling_key};
    std::string server_path_;
    std::string userid_;
    std::string wave_howto_photo2_;
    std::string wave_howto_photo_;
    bool enter_eye_dist_ = false;
    bool is_audio_on_demand_ = false;
    bool is_outlet_only_ = false;
    bool is_stockfirst_ = false;
    bool is_stockonly_ = false;
    bool is_switch_gc_ = false;
    bool is_touchscreen_ = false;
    bool is_unsupervised_ = false;
    bool is_with_price_ = false;
    std::int32_t height_portrait_ = 0;
    std::int32_t text_fontsize_ = 0;
    std::int32_t widget_fontsize_explicit_ = 0;
    float margin_ = 0;
    float mwstsatz_ = 0;
};
