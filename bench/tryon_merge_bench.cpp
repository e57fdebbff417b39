// The virtual try-on's merge and one drag step, as the try-on page runs
// them: a 1000-pixel-wide drawn frame photograph (held as JPEG bytes by its
// record, analysed with the demo catalogue's measures) onto the test
// portrait brought to 600 rows.
//
//   merge/keep_lens   copy of the frame record, analysis image from the
//                     stored values, background cleaning, reduce with
//                     alpha, rotate, cover painted (then the move onto the
//                     eyes, as the page does);
//   merge/new_lens    the same with the lens fill of a new colour;
//   .../dark:1        the same frame photographed on a dark background,
//                     worked on as its negative;
//   drag_step         one move_to of the painted frame (restore + paint at
//                     the new place);
//   measure_photo     the frame analysis a frame without stored values gets
//                     before its first merge (thresholds, axis, edges, lens
//                     box from the photograph).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "database/mysql_db.h"
#include "frame_drawing.h"
#include "tryon/analysis/frame_measures.h"
#include "imaging/image_in_fox.h"
#include "settings/single_fox_application.h"
#include "tryon/fittings/fitting_virtual.h"

namespace {

struct SCENE {
    MYSQL_DB db;
    std::shared_ptr<EXT_GLASSES> frame;
    std::shared_ptr<EXT_PORTRAIT> portrait;
    std::shared_ptr<FITTING_VIRTUAL> fitting;
};

std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The drawn photograph, 1000 pixels wide, on a light or a dark background.
frame_drawing::FRAME_PHOTO photo_of(bool dark, bool sunglasses = false) {
    frame_drawing::FRAME_STYLE style = frame_drawing::random_style(1, 0);
    style.width = 1000;
    style.height = 460;
    style.dark_background = dark;
    if (dark) {
        // A light frame, as a frame is photographed on black.
        style.background = PIXEL(30, 30, 32);
        style.rim_colour = PIXEL(226, 224, 218);
    }
    if (sunglasses) {
        style.tint = PIXEL(0, 0, 0);
        style.tint_strength = 0.85;
    }
    return frame_drawing::draw(style);
}

// A list record holding the photograph's bytes, not the decoded photograph.
std::shared_ptr<EXT_GLASSES> record_of(MYSQL_DB& db, const frame_drawing::FRAME_PHOTO& photo) {
    auto frame = EXT_GLASSES::make(db, std::make_shared<IMAGE_IN_FOX>());
    frame->produkt().set_id(1);
    frame->produkt().scheibenbreite = 52;
    frame->modell().set_bild_string(
        std::make_shared<const std::string>(frame_drawing::jpeg_bytes(photo.rgb, photo.width, photo.height)));
    return frame;
}

std::unique_ptr<SCENE> make_scene(bool dark) {
    auto scene = std::make_unique<SCENE>();
    const frame_drawing::FRAME_PHOTO photo = photo_of(dark);
    auto& frame = scene->frame = record_of(scene->db, photo);
    frame->set_bg_is_dark(dark);
    frame->set_gray(photo.lower_threshold, photo.background_median, photo.background_upper);
    frame_analysis::measure_frame(*frame->proc_glasses(), photo.rim_thickness);
    frame->empty_bild();

    const std::string portrait_bytes =
        file_bytes(std::filesystem::path(STUDIO_SOURCE_DIR) / "resources/images/portraits/default_portrait.jpg");
    scene->portrait = EXT_PORTRAIT::make_from_string(portrait_bytes, nullptr, std::make_shared<IMAGE_IN_FOX>());
    const std::shared_ptr<PROC_PORTRAIT> analysis = scene->portrait->proc_portrait();
    analysis->eye_x().put(203, 1);
    analysis->eye_y().put(246, 1);
    analysis->eye_x().put(315, 2);
    analysis->eye_y().put(253, 2);
    analysis->set_apparent_eye_distance_in_mm(63);
    analysis->scale(600.0 / analysis->height());

    scene->fitting = FITTING_VIRTUAL::make(frame);
    scene->fitting->set_background(scene->portrait);
    scene->fitting->set_new_lens_color(PIXEL(90, 110, 130));
    scene->fitting->set_lens_alpha(140);
    return scene;
}

void merge(benchmark::State& state) {
    const bool keep_lens = state.range(0) != 0;
    const auto scene = make_scene(state.range(1) != 0);
    FITTING_VIRTUAL& fitting = *scene->fitting;
    for (auto _ : state) {
        fitting.analyse_and_merge(keep_lens);
        fitting.move_to(fitting.ref_point_x(), fitting.ref_point_y());
        state.PauseTiming();
        fitting.restore_bg();
        state.ResumeTiming();
    }
    state.counters["frame_px"] = fitting.cover()->fg_width();
}

void drag_step(benchmark::State& state) {
    const auto scene = make_scene(false);
    FITTING_VIRTUAL& fitting = *scene->fitting;
    fitting.analyse_and_merge(true);
    const int x = fitting.ref_point_x();
    const int y = fitting.ref_point_y();
    int step = 0;
    for (auto _ : state) {
        ++step;
        fitting.move_to(x + (step % 2 == 0 ? 3 : -3), y + (step % 2 == 0 ? -2 : 2));
    }
}

void measure_photo(benchmark::State& state) {
    MYSQL_DB db;
    const frame_drawing::FRAME_PHOTO photo = photo_of(state.range(0) != 0, state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        const auto frame = record_of(db, photo);
        state.ResumeTiming();
        benchmark::DoNotOptimize(frame_analysis::complete_values(*frame));
    }
}

}  // namespace

BENCHMARK(merge)->ArgNames({"keep_lens", "dark"})->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(drag_step)->Unit(benchmark::kMillisecond);
BENCHMARK(measure_photo)->ArgNames({"dark", "sunglasses"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    FOX_APPLICATION_SCOPE fox(FOX_APPLICATION_SCOPE::DISPLAY::none);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
