// Times our rotation and reductions against OpenCV on the same synthetic
// frame pictures (a dark spectacle frame on white, four bytes a pixel; the
// "rotate_rgb" cases on three bytes a pixel, as the program's images hand
// them to the kernels) with the same result sizes: cv::warpAffine with INTER_LINEAR for the rotation,
// cv::resize with INTER_AREA for the reductions. Each case runs once on one
// thread on both sides and once on all cores on both sides. Both sides make
// a fresh result on every call, as the program does.
//
// Names: "<operation> <size> t<threads> ours|opencv"; scripts/bench.sh pairs
// them and prints the ratios.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "imaging/pixel_kernels.h"

namespace {

struct FRAME_PICTURE {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::string alpha;  // the frame opaque, the background transparent
};

// Two lens rims, a bridge and the ends of the temples, dark grey with a
// little shading, on white; the lenses lightly tinted.
FRAME_PICTURE frame_picture(int width, int height) {
    FRAME_PICTURE p{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 255),
                    std::string(std::size_t(width) * height, '\0')};
    const double rim = width / 70.0;
    const double lens_a = width * 0.2;
    const double lens_b = height * 0.28;
    const double centre_y = height * 0.5;
    const double centres_x[2] = {width * 0.28, width * 0.72};
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::uint8_t* px = &p.rgba[4 * (std::size_t(r) * width + c)];
            bool frame = false;
            bool lens = false;
            for (double cx : centres_x) {
                const double u = (c - cx) / lens_a;
                const double v = (r - centre_y) / lens_b;
                const double d = std::sqrt(u * u + v * v);
                if (std::fabs(d - 1) * lens_a < rim) frame = true;
                if (d < 1) lens = true;
            }
            const bool bridge = std::fabs(r - (centre_y - lens_b * 0.7)) < rim * 0.8 &&
                                c > centres_x[0] + lens_a * 0.9 && c < centres_x[1] - lens_a * 0.9;
            const bool temples = std::fabs(r - (centre_y - lens_b * 0.6)) < rim * 0.6 &&
                                 (c < centres_x[0] - lens_a * 0.95 || c > centres_x[1] + lens_a * 0.95);
            if (frame || bridge || temples) {
                const std::uint8_t shade = static_cast<std::uint8_t>(25 + (r * 7 + c * 3) % 40);
                px[0] = shade;
                px[1] = shade;
                px[2] = static_cast<std::uint8_t>(shade + 10);
                p.alpha[std::size_t(r) * width + c] = '\xff';
            } else if (lens) {
                px[0] = 215;
                px[1] = 228;
                px[2] = 236;
            }
        }
    return p;
}

const FRAME_PICTURE& picture_of(int index) {
    static const FRAME_PICTURE pictures[3] = {frame_picture(816, 612), frame_picture(2000, 1500),
                                              frame_picture(4000, 3000)};
    return pictures[index];
}

const char* const size_names[3] = {"0.5MP", "3MP", "12MP"};

constexpr double angle = 0.12;  // about the tilt of an eye line
constexpr int threshold = 128;
constexpr pixel_kernels::RGB_TRIPLE lens_colour{215, 228, 236};

PIXEL_VIEW view_of(const FRAME_PICTURE& p) { return packed_pixel_view(p.rgba.data(), p.width, p.height, 4); }

cv::Mat mat_of(const FRAME_PICTURE& p) {
    return cv::Mat(p.height, p.width, CV_8UC4, const_cast<std::uint8_t*>(p.rgba.data()));
}

void rotate_ours(benchmark::State& state, int picture, unsigned threads) {
    const FRAME_PICTURE& p = picture_of(picture);
    for (auto _ : state) {
        pixel_kernels::KERNEL_RESULT r = pixel_kernels::rotate_bilinear_with_alpha(view_of(p), p.alpha, angle, threads);
        benchmark::DoNotOptimize(r.rgb.data());
    }
}

// cv::warpAffine on `source` (four or three bytes a pixel) with our result
// size and our mapping from result to source.
void rotate_opencv_on(benchmark::State& state, int picture, const cv::Mat& source, unsigned threads) {
    const FRAME_PICTURE& p = picture_of(picture);
    const pixel_kernels::KERNEL_RESULT ours = pixel_kernels::rotate_bilinear(view_of(p), angle, 1);
    const double s = std::sin(angle), c = std::cos(angle);
    const double cx = p.width / 2.0 - 1, cy = p.height / 2.0 - 1;
    const double rx = ours.width / 2.0 - 1, ry = ours.height / 2.0 - 1;
    const cv::Matx23d to_source(c, s, cx - rx * c - ry * s, -s, c, cy + rx * s - ry * c);
    cv::setNumThreads(static_cast<int>(threads));
    for (auto _ : state) {
        cv::Mat result;
        cv::warpAffine(source, result, to_source, cv::Size(ours.width, ours.height),
                       cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, cv::Scalar::all(255));
        benchmark::DoNotOptimize(result.data);
    }
}

void rotate_opencv(benchmark::State& state, int picture, unsigned threads) {
    rotate_opencv_on(state, picture, mat_of(picture_of(picture)), threads);
}

// The same on three-byte pixels, as the program's images hand them over.
const std::vector<std::uint8_t>& rgb_of(int picture) {
    static std::vector<std::uint8_t> rgb[3];
    if (rgb[picture].empty()) {
        const FRAME_PICTURE& p = picture_of(picture);
        for (std::size_t i = 0; i < p.rgba.size(); i += 4)
            rgb[picture].insert(rgb[picture].end(), &p.rgba[i], &p.rgba[i + 3]);
    }
    return rgb[picture];
}

void rotate_rgb_ours(benchmark::State& state, int picture, unsigned threads) {
    const FRAME_PICTURE& p = picture_of(picture);
    const PIXEL_VIEW view = packed_pixel_view(rgb_of(picture).data(), p.width, p.height, 3);
    for (auto _ : state) {
        pixel_kernels::KERNEL_RESULT r = pixel_kernels::rotate_bilinear_with_alpha(view, p.alpha, angle, threads);
        benchmark::DoNotOptimize(r.rgb.data());
    }
}

void rotate_rgb_opencv(benchmark::State& state, int picture, unsigned threads) {
    const FRAME_PICTURE& p = picture_of(picture);
    const cv::Mat source(p.height, p.width, CV_8UC3, const_cast<std::uint8_t*>(rgb_of(picture).data()));
    rotate_opencv_on(state, picture, source, threads);
}

void reduce_ours(benchmark::State& state, int picture, double s, bool excluding, unsigned threads) {
    const FRAME_PICTURE& p = picture_of(picture);
    for (auto _ : state) {
        pixel_kernels::KERNEL_RESULT r =
            excluding ? pixel_kernels::reduce_with_coverage_excluding(view_of(p), threshold, s, lens_colour, 90, threads)
                      : pixel_kernels::reduce_with_coverage(view_of(p), threshold, s, threads);
        benchmark::DoNotOptimize(r.rgb.data());
    }
}

void reduce_opencv(benchmark::State& state, int picture, double s, unsigned threads) {
    const FRAME_PICTURE& p = picture_of(picture);
    const cv::Size size(static_cast<int>(p.width * s), static_cast<int>(p.height * s));
    const cv::Mat source = mat_of(p);
    cv::setNumThreads(static_cast<int>(threads));
    for (auto _ : state) {
        cv::Mat result;
        cv::resize(source, result, size, 0, 0, cv::INTER_AREA);
        benchmark::DoNotOptimize(result.data);
    }
}

// The frame picture with specks of grain past the threshold: one pixel in
// five hundred, in pairs now and then, darkened.
const FRAME_PICTURE& speckled_of(int picture) {
    static FRAME_PICTURE speckled[3];
    if (speckled[picture].rgba.empty()) {
        FRAME_PICTURE p = picture_of(picture);
        std::uint32_t state = 12345;
        for (std::size_t i = 0; i + 8 < p.rgba.size(); i += 4) {
            state = state * 1664525u + 1013904223u;
            if (state % 500 != 0) continue;
            const std::size_t width = 4 * (state % 3 == 0 ? 2 : 1);
            for (std::size_t k = i; k < i + width; k += 4) p.rgba[k] = p.rgba[k + 1] = p.rgba[k + 2] = 60;
        }
        speckled[picture] = std::move(p);
    }
    return speckled[picture];
}

// Both sides clear the specks of a fresh copy of the picture each time:
// ours in place; OpenCV labels the dark pixels' joined groups (eight
// neighbours) with their sizes and paints those of at most three pixels.
void specks_ours(benchmark::State& state, int picture) {
    const FRAME_PICTURE& p = speckled_of(picture);
    std::vector<std::uint8_t> work(p.rgba.size());
    for (auto _ : state) {
        std::copy(p.rgba.begin(), p.rgba.end(), work.begin());
        pixel_kernels::clear_small_dark_groups(packed_pixel_view(work.data(), p.width, p.height, 4),
                                               {threshold, threshold, threshold}, threshold, 3, lens_colour);
        benchmark::DoNotOptimize(work.data());
    }
}

void specks_opencv(benchmark::State& state, int picture) {
    const FRAME_PICTURE& p = speckled_of(picture);
    const cv::Mat source = mat_of(p);
    cv::setNumThreads(1);
    for (auto _ : state) {
        cv::Mat work = source.clone(), grey, dark, labels, stats, centroids;
        cv::cvtColor(work, grey, cv::COLOR_RGBA2GRAY);
        cv::threshold(grey, dark, threshold - 1, 255, cv::THRESH_BINARY_INV);
        const int groups = cv::connectedComponentsWithStats(dark, labels, stats, centroids, 8, CV_32S);
        std::vector<std::uint8_t> small(static_cast<std::size_t>(groups), 0);
        for (int g = 1; g < groups; ++g) small[static_cast<std::size_t>(g)] = stats.at<int>(g, cv::CC_STAT_AREA) <= 3;
        for (int r = 0; r < work.rows; ++r) {
            const int* label = labels.ptr<int>(r);
            cv::Vec4b* pixel = work.ptr<cv::Vec4b>(r);
            for (int c = 0; c < work.cols; ++c)
                if (small[static_cast<std::size_t>(label[c])]) pixel[c] = cv::Vec4b(threshold, threshold, threshold, 0);
        }
        benchmark::DoNotOptimize(work.data);
    }
}

void add(const std::string& name, auto body) {
    benchmark::RegisterBenchmark(name.c_str(), body)->UseRealTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    for (int picture = 0; picture < 3; ++picture) rgb_of(picture);  // made before any timing
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (int picture = 0; picture < 3; ++picture)
        for (unsigned threads : {1u, cores}) {
            const std::string tail = std::string(" ") + size_names[picture] + " t" + std::to_string(threads);
            add("rotate" + tail + " ours", [=](benchmark::State& st) { rotate_ours(st, picture, threads); });
            add("rotate" + tail + " opencv", [=](benchmark::State& st) { rotate_opencv(st, picture, threads); });
            add("rotate_rgb" + tail + " ours", [=](benchmark::State& st) { rotate_rgb_ours(st, picture, threads); });
            add("rotate_rgb" + tail + " opencv", [=](benchmark::State& st) { rotate_rgb_opencv(st, picture, threads); });
            for (double s : {0.6, 0.37, 0.23}) {
                const std::string factor = std::to_string(s).substr(0, 4);
                add("reduce_" + factor + tail + " ours",
                    [=](benchmark::State& st) { reduce_ours(st, picture, s, false, threads); });
                add("reduce_" + factor + tail + " opencv",
                    [=](benchmark::State& st) { reduce_opencv(st, picture, s, threads); });
                add("reduce_excluding_" + factor + tail + " ours",
                    [=](benchmark::State& st) { reduce_ours(st, picture, s, true, threads); });
                add("reduce_excluding_" + factor + tail + " opencv",
                    [=](benchmark::State& st) { reduce_opencv(st, picture, s, threads); });
            }
        }
    for (int picture = 0; picture < 2; ++picture) {
        speckled_of(picture);
        const std::string tail = std::string(" ") + size_names[picture] + " t1";
        add("specks" + tail + " ours", [=](benchmark::State& st) { specks_ours(st, picture); });
        add("specks" + tail + " opencv", [=](benchmark::State& st) { specks_opencv(st, picture); });
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
