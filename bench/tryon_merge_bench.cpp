// The virtual try-on's merge and one drag step, as the try-on page runs
// them: a 1000 × 460 drawn frame photograph (held as file bytes by its
// record) onto the test portrait brought to 600 rows.
//
//   merge/<frame>/keep_lens   every put-on after the first of the frame:
//                     copy of the frame record, analysis image from the
//                     stored values, the lenses in their own colour,
//                     background cleaning, reduce with alpha, rotate, cover
//                     painted (then the move onto the eyes, as the page
//                     does);
//   merge/<frame>/new_lens    the same with the lens fill of a new colour.
//   The frames:
//     clear_light     clear lenses, JPEG, analysed with the demo
//                     catalogue's measures;
//     clear_dark      the same frame photographed on a dark background,
//                     worked on as its negative;
//     measured_sun    an 85 % sunglass, JPEG, without stored values: the
//                     first put-on measures it (not timed), later ones
//                     repaint its lenses in the measured colour;
//     catalogue_sun   the same sunglass stored losslessly (PNG) with its
//                     exact lens colour and the demo catalogue's values.
//   drag_step         one move_to of the painted frame (restore + paint at
//                     the new place);
//   measure_photo     the frame analysis a frame without stored values gets
//                     before its first merge (thresholds, axis, edges, lens
//                     box from the photograph).
//
// --code_path=avx2 (or portable) holds the pixel kernels to that path, as
// on a processor without AVX-512; the default takes the fastest.
// --display initialises the toolkit application, so that pictures are
// realised on the display as in the program (run it under xvfb-run).
// Each case reports the fastest of its repetitions as "_min": run with
// --benchmark_repetitions=10 (on a shared machine a repetition only ever
// gains time from others' work).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "database/mysql_db.h"
#include "frame_drawing.h"
#include "imaging/image_in_fox.h"
#include "imaging/pixel_kernels.h"
#include "settings/single_fox_application.h"
#include "tryon/analysis/frame_measures.h"
#include "tryon/fittings/fitting_virtual.h"

namespace {

enum class FRAME { clear_light, clear_dark, measured_sun, catalogue_sun };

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

// A list record holding the photograph's file bytes, not the decoded photograph.
std::shared_ptr<EXT_GLASSES> record_of(MYSQL_DB& db, std::string bytes) {
    auto frame = EXT_GLASSES::make(db, std::make_shared<IMAGE_IN_FOX>());
    frame->produkt().set_id(1);
    frame->produkt().scheibenbreite = 52;
    frame->modell().set_bild_string(std::make_shared<const std::string>(std::move(bytes)));
    return frame;
}

std::shared_ptr<EXT_GLASSES> record_of(MYSQL_DB& db, const frame_drawing::FRAME_PHOTO& photo) {
    return record_of(db, frame_drawing::jpeg_bytes(photo.rgb, photo.width, photo.height));
}

// The values the demo catalogue stores: the drawing's greys and lens
// colour, the measures of the analysis.
void store_catalogue_values(EXT_GLASSES& frame, const frame_drawing::FRAME_PHOTO& photo) {
    frame.set_bg_is_dark(photo.style.dark_background);
    frame.set_gray(photo.lower_threshold, photo.background_median, photo.background_upper);
    if (const std::optional<PIXEL>& lens = photo.lens_colour)
        frame.set_lens_rgb(lens->red(), lens->green(), lens->blue());
    frame_analysis::measure_frame(*frame.proc_glasses(), photo.rim_thickness);
    frame.empty_bild();
}

std::shared_ptr<EXT_GLASSES> frame_of(MYSQL_DB& db, FRAME kind) {
    switch (kind) {
    case FRAME::clear_light:
    case FRAME::clear_dark: {
        const frame_drawing::FRAME_PHOTO photo = photo_of(kind == FRAME::clear_dark);
        auto frame = record_of(db, photo);
        store_catalogue_values(*frame, photo);
        return frame;
    }
    case FRAME::measured_sun:
        return record_of(db, photo_of(false, true));
    case FRAME::catalogue_sun: {
        const frame_drawing::FRAME_PHOTO photo = photo_of(false, true);
        auto frame = record_of(db, frame_drawing::stored_bytes(photo));
        store_catalogue_values(*frame, photo);
        return frame;
    }
    }
    return nullptr;
}

std::unique_ptr<SCENE> make_scene(FRAME kind) {
    auto scene = std::make_unique<SCENE>();
    scene->frame = frame_of(scene->db, kind);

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

    scene->fitting = FITTING_VIRTUAL::make(scene->frame);
    scene->fitting->set_background(scene->portrait);
    scene->fitting->set_new_lens_color(PIXEL(90, 110, 130));
    scene->fitting->set_lens_alpha(140);
    return scene;
}

void merge(benchmark::State& state, FRAME kind, bool keep_lens) {
    const auto scene = make_scene(kind);
    FITTING_VIRTUAL& fitting = *scene->fitting;
    // The first put-on (which measures a frame without values) is not timed.
    fitting.analyse_and_merge(true);
    if (fitting.is_photo_unusable() || fitting.cover() == nullptr) {
        state.SkipWithError("the frame was not laid on");
        return;
    }
    fitting.restore_bg();
    for (auto _ : state) {
        fitting.analyse_and_merge(keep_lens);
        fitting.move_to(fitting.ref_point_x(), fitting.ref_point_y());
        state.PauseTiming();
        fitting.restore_bg();
        state.ResumeTiming();
    }
    state.counters["frame_px"] = fitting.cover() ? fitting.cover()->fg_width() : 0;
}

void drag_step(benchmark::State& state) {
    const auto scene = make_scene(FRAME::clear_light);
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

// The figure to compare on a shared machine.
double fastest_repetition(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

void register_merges() {
    constexpr std::pair<FRAME, const char*> frames[] = {{FRAME::clear_light, "clear_light"},
                                                        {FRAME::clear_dark, "clear_dark"},
                                                        {FRAME::measured_sun, "measured_sun"},
                                                        {FRAME::catalogue_sun, "catalogue_sun"}};
    for (const auto& [kind, name] : frames) {
        for (const bool keep_lens : {true, false}) {
            const std::string title = std::string("merge/") + name + (keep_lens ? "/keep_lens" : "/new_lens");
            benchmark::RegisterBenchmark(title.c_str(), merge, kind, keep_lens)
                ->Unit(benchmark::kMillisecond)
                ->ComputeStatistics("min", fastest_repetition);
        }
    }
}

// The benchmark's own flags, taken out of the arguments before the
// benchmark library reads them.
struct OWN_FLAGS {
    bool display = false;
    std::optional<pixel_kernels::CODE_PATH> code_path;
    bool valid = true;
};

OWN_FLAGS take_own_flags(int& argc, char** argv) {
    constexpr std::string_view path_flag = "--code_path=";
    OWN_FLAGS flags;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--display") {
            flags.display = true;
        } else if (argument.substr(0, path_flag.size()) == path_flag) {
            const std::string_view path = argument.substr(path_flag.size());
            if (path == "fastest") {
                flags.code_path = pixel_kernels::CODE_PATH::fastest;
            } else if (path == "avx2") {
                flags.code_path = pixel_kernels::CODE_PATH::at_most_avx2;
            } else if (path == "portable") {
                flags.code_path = pixel_kernels::CODE_PATH::portable;
            } else {
                flags.valid = false;
            }
            benchmark::AddCustomContext("code_path", std::string(path));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return flags;
}

}  // namespace

BENCHMARK(drag_step)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest_repetition);
BENCHMARK(measure_photo)
    ->ArgNames({"dark", "sunglasses"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest_repetition);

int main(int argc, char** argv) {
    const OWN_FLAGS flags = take_own_flags(argc, argv);
    if (!flags.valid) {
        std::fputs("--code_path takes fastest, avx2 or portable\n", stderr);
        return 2;
    }
    if (flags.code_path) pixel_kernels::use_code_path(*flags.code_path);
    FOX_APPLICATION_SCOPE fox(flags.display ? FOX_APPLICATION_SCOPE::DISPLAY::open
                                            : FOX_APPLICATION_SCOPE::DISPLAY::none);
    if (flags.display) benchmark::AddCustomContext("display", "open");
    register_merges();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
