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
//   drag_step         one move_to of the painted frame (restore + paint at
//                     the new place).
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

std::unique_ptr<SCENE> make_scene() {
    auto scene = std::make_unique<SCENE>();
    frame_drawing::FRAME_STYLE style = frame_drawing::random_style(1, 0);
    style.width = 1000;
    style.height = 460;
    style.dark_background = false;
    const frame_drawing::FRAME_PHOTO photo = frame_drawing::draw(style);
    auto& frame = scene->frame = EXT_GLASSES::make(scene->db, std::make_shared<IMAGE_IN_FOX>());
    frame->produkt().set_id(1);
    frame->produkt().scheibenbreite = 52;
    frame->modell().set_bild_string(
        std::make_shared<const std::string>(frame_drawing::jpeg_bytes(photo.rgb, photo.width, photo.height)));
    frame->set_gray(photo.lower_threshold, photo.background_median, photo.background_upper);
    frame_analysis::measure_frame(*frame->proc_glasses(), photo.rim_thickness);
    // A list record holds the bytes, not the decoded photograph.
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
    const auto scene = make_scene();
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
    const auto scene = make_scene();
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

}  // namespace

BENCHMARK(merge)->ArgName("keep_lens")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(drag_step)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    FOX_APPLICATION_SCOPE fox(FOX_APPLICATION_SCOPE::DISPLAY::none);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
