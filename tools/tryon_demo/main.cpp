// tryon_demo --frame ID --portrait FILE --out FILE.png
//            [--eyes X1,Y1,X2,Y2] [--pd MM] [--lens R,G,B,A] [--database NAME]
// tryon_demo --check-all --portrait FILE --texture FILE.png [--eyes ...] [--pd MM] [--database NAME]
//
// Runs one virtual try-on the way the try-on page does for its large view:
// the frame record of product ID read from the demo catalogue (the database
// as demo_catalogue finds it), the portrait from FILE with the pupils at
// --eyes (by default those of the shipped test portrait default_portrait.jpg)
// and the pupil distance --pd (63 mm), set_background, analyse_and_merge
// keeping the frame's own lens (or filling it with --lens), move_to the
// eyes' centre. It writes the portrait with the frame as PNG and prints the
// real-size factor, the painted frame width, the bridge column against the
// eyes' centre and the time of the merge.
//
// --check-all puts every frame of the catalogue that has a photograph on the
// portrait (its own lens, a red tint, the reflection texture of --texture)
// and prints one line per frame with what it found; the exit code is 1 when
// any frame is not right.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysed_values.h"
#include "database/rdb_result.h"
#include "database/mysql_db.h"
#include "demo_connection.h"
#include "imaging/image_help.h"
#include "imaging/image_in_fox.h"
#include "settings/single_fox_application.h"
#include "tryon/analysis/proc_glasses.h"
#include "tryon/fittings/fitting_virtual.h"
#include "tryon_check.h"

namespace {

int usage() {
    std::cerr << "usage: tryon_demo --frame ID --portrait FILE --out FILE.png [--eyes X1,Y1,X2,Y2] [--pd MM]\n"
                 "                  [--lens R,G,B,A] [--database NAME]\n"
                 "       tryon_demo --check-all --portrait FILE --texture FILE.png [--eyes X1,Y1,X2,Y2] [--pd MM]\n"
                 "                  [--database NAME]\n";
    return 2;
}

// Comma-separated integers, exactly n of them.
std::optional<std::vector<int>> numbers(std::string_view text, std::size_t n) {
    std::vector<int> values;
    while (true) {
        const std::size_t comma = text.find(',');
        int v = 0;
        if (!demo_catalogue::parse_number(text.substr(0, comma), v)) return std::nullopt;
        values.push_back(v);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (values.size() != n) return std::nullopt;
    return values;
}

// The products whose model has a photograph, in the order of their ids.
std::vector<int> products_with_photograph(RDBMS& db) {
    db.reset_query();
    db.set_query(
        "SELECT produkt.id FROM produkt INNER JOIN modell ON modell.id=produkt.modell_id "
        "WHERE modell.bild IS NOT NULL ORDER BY produkt.id");
    std::vector<int> ids;
    const std::shared_ptr<RDB_RESULT> answer = db.get_result();
    if (db.has_error_occurred() || answer == nullptr || !answer->data_exist()) return ids;
    for (; !answer->is_off(); answer->next_row()) {
        int id = 0;
        if (demo_catalogue::parse_number(answer->item(1), id)) ids.push_back(id);
    }
    return ids;
}

int check_all(RDBMS& db, const std::shared_ptr<EXT_PORTRAIT>& portrait, const std::string& texture_file) {
    IMAGE_IN_FOX texture;
    if (!std::filesystem::is_regular_file(texture_file) || !texture.make_from_file(texture_file)) {
        std::cerr << "tryon_demo: " << texture_file << " holds no picture\n";
        return 2;
    }
    const std::vector<int> ids = products_with_photograph(db);
    int wrong = 0;
    for (int id : ids) {
        const std::shared_ptr<EXT_GLASSES> frame = demo_catalogue::read_frame_record(db, id);
        if (!frame) continue;
        const demo_catalogue::TRYON_CHECK check = demo_catalogue::check_tryon(frame, portrait, texture);
        const std::string kind = frame->zusatzinfo().id() == 0 ? "no analysis"
                                 : frame->is_bg_darker_than_fg() ? "dark"
                                                                 : "light";
        std::printf("%4d %-11s %-5s %s\n", id, kind.c_str(), check.is_right() ? "right" : "WRONG",
                    check.describe().c_str());
        if (!check.is_right()) ++wrong;
    }
    std::printf("%zu frames, %d not right\n", ids.size(), wrong);
    return wrong == 0 && !ids.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<int> frame_id;
    std::optional<std::string> portrait_file, out_file, database, texture_file;
    bool all = false;
    std::vector<int> eyes{203, 246, 315, 253};
    double pd = 63.0;
    std::optional<std::vector<int>> lens;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--check-all") {
            all = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const std::string_view value = argv[++i];
        if (option == "--frame") {
            int id = 0;
            if (!demo_catalogue::parse_number(value, id) || id <= 0) return usage();
            frame_id = id;
        } else if (option == "--portrait") {
            portrait_file = std::string(value);
        } else if (option == "--out") {
            out_file = std::string(value);
        } else if (option == "--eyes") {
            const auto given = numbers(value, 4);
            if (!given) return usage();
            eyes = *given;
        } else if (option == "--pd") {
            if (!demo_catalogue::parse_number(value, pd) || !(pd > 0)) return usage();
        } else if (option == "--lens") {
            lens = numbers(value, 4);
            if (!lens) return usage();
            for (int v : *lens)
                if (v < 0 || v > 255) return usage();
        } else if (option == "--texture") {
            texture_file = std::string(value);
        } else if (option == "--database") {
            database = std::string(value);
        } else {
            return usage();
        }
    }
    if (all ? !portrait_file || !texture_file : !frame_id || !portrait_file || !out_file) return usage();

    DB_CONNECTION_SETTINGS settings = demo_catalogue::connection_settings();
    if (database) settings.database = *database;
    if (!demo_catalogue::is_plain_name(settings.database)) {
        std::cerr << "tryon_demo: not a plain database name: " << settings.database << "\n";
        return 2;
    }
    FOX_APPLICATION_SCOPE fox(FOX_APPLICATION_SCOPE::DISPLAY::none);
    MYSQL_DB db;
    db.login(settings);
    if (!db.is_connected()) {
        std::cerr << "tryon_demo: no connection to the database server: " << db.error_msg() << "\n";
        return 1;
    }
    if (!std::ifstream(*portrait_file)) {
        std::cerr << "tryon_demo: cannot read " << *portrait_file << "\n";
        return 1;
    }
    const std::shared_ptr<EXT_PORTRAIT> portrait =
        demo_catalogue::portrait_with_eyes(*portrait_file, {eyes[0], eyes[1], eyes[2], eyes[3], pd});
    if (!portrait) {
        std::cerr << "tryon_demo: " << *portrait_file << " holds no picture\n";
        return 1;
    }
    if (all) return check_all(db, portrait, *texture_file);
    const std::shared_ptr<PROC_PORTRAIT> analysis = portrait->proc_portrait();
    const std::shared_ptr<EXT_GLASSES> frame = demo_catalogue::read_frame_record(db, *frame_id);
    if (!frame) {
        std::cerr << "tryon_demo: no product " << *frame_id << " in the catalogue\n";
        return 1;
    }
    const std::shared_ptr<IMAGE_PROCESSABLE> bare = analysis->clone_image();

    // The bytes are read once per frame record, as on the try-on page after
    // the frame list was shown; the first merge reads them.
    const std::shared_ptr<FITTING_VIRTUAL> fitting = FITTING_VIRTUAL::make(frame);
    fitting->set_background(portrait);
    fitting->analyse_and_merge(true);
    fitting->restore_bg();
    if (lens) {
        fitting->set_new_lens_color(PIXEL((*lens)[0], (*lens)[1], (*lens)[2]));
        fitting->set_lens_alpha((*lens)[3]);
    }
    const auto start = std::chrono::steady_clock::now();
    fitting->analyse_and_merge(!lens);
    fitting->move_to(fitting->ref_point_x(), fitting->ref_point_y());
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    const std::string png = analysis->to_string(IMAGE_HELP::png);
    std::ofstream out(*out_file, std::ios::binary);
    out << png;
    if (png.empty() || !out.flush()) {
        std::cerr << "tryon_demo: cannot write " << *out_file << "\n";
        return 1;
    }

    const std::shared_ptr<PROC_GLASSES> glasses = frame->proc_glasses();
    const double factor = FITTING_VIRTUAL::frame_to_portrait_factor(
        glasses->scale_in_pixels_per_mm(), analysis->scale_in_pixels_per_mm(), analysis->width(), glasses->width());
    const demo_catalogue::CHANGED_COLUMNS painted = demo_catalogue::changed_columns(*bare, *analysis);
    const double bridge = (painted.left + painted.right) / 2.0;
    std::printf("real-size factor: %.4f (frame %.3f px/mm, portrait %.3f px/mm)\n", factor,
                glasses->scale_in_pixels_per_mm(), analysis->scale_in_pixels_per_mm());
    std::printf("painted frame width: %d px (photo %d px)\n", painted.width(), glasses->width());
    std::printf("bridge column: %.1f, eyes' centre: %d (%+.1f px)\n", bridge, fitting->ref_point_x(),
                bridge - fitting->ref_point_x());
    std::printf("lens fill failed: %s\n", fitting->has_error_occurred() ? "yes" : "no");
    std::printf("merge time: %.2f ms\n", milliseconds);
    return 0;
}
