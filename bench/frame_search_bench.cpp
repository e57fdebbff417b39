// The frame search on a large catalogue (scripts/search_bench.sh runs it on
// a throwaway server).
//
//   frame_search_bench --fill N      writes a catalogue of N frames into the
//                                    (empty) catalogue tables
//   frame_search_bench [benchmark options]
//                                    first walks every page of the stock,
//                                    product-number and similarity orders and
//                                    fails (exit 1) when a page repeats or
//                                    loses a frame; then times pages, colour
//                                    variants and similar frames
//
// The connection is the test user's over the server's socket
// (STUDIO_TEST_DB_SOCKET, _USER, _PASSWORD) to the database named by
// STUDIO_BENCH_DATABASE.
//
// The filled catalogue: N models, every tenth with a second product (so
// 1.1 N products), spread over 20 manufacturers and 200 collections, stock
// counts 0 … 4 (many ties), extra values for all but every twentieth model
// (every fifteenth grey), and photos of 100 to 200 KB of JPEG noise, with
// thumbnails of a few KB. The photos are 32 pictures used in turn: the
// server stores every copy, which is what the search has to cope with.
#include "catalogue/glasses_factory.h"
#include "database/mysql_db.h"
#include "database/rdb_result.h"
#include "database/sql_literal.h"
#include "imaging/bitmap_intern.h"
#include "imaging/jpeg_codec.h"
#include "settings/single_fox_application.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int page_size = 12;

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

MYSQL_DB& connection() {
    static MYSQL_DB db;
    if (!db.is_connected()) {
        DB_CONNECTION_SETTINGS settings;
        settings.socket = env("STUDIO_TEST_DB_SOCKET");
        settings.user = env("STUDIO_TEST_DB_USER");
        settings.password = env("STUDIO_TEST_DB_PASSWORD");
        settings.database = env("STUDIO_BENCH_DATABASE");
        db.login(settings);
        if (!db.is_connected()) {
            std::cerr << "no connection: " << db.error_msg() << '\n';
            std::exit(2);
        }
    }
    return db;
}

void execute(MYSQL_DB& db, const std::string& statement) {
    db.set_query(statement);
    db.execute();
    if (db.has_error_occurred()) {
        std::cerr << "failed: " << statement.substr(0, 200) << ": " << db.error_msg() << '\n';
        std::exit(2);
    }
}

// A JPEG of w x h pixels of coloured noise.
std::string noise_jpeg(int w, int h, std::mt19937& random) {
    BITMAPINTERN bitmap = BITMAPINTERN::make_canvas(w, h);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int r = 0; r < h; ++r) {
        std::uint8_t* row = bitmap.row(r);
        for (int i = 0; i < 3 * w; ++i) row[i] = static_cast<std::uint8_t>(byte(random));
    }
    std::string bytes;
    if (!codec::encode_jpeg_string(bitmap, bytes).ok()) {
        std::cerr << "cannot encode a photo\n";
        std::exit(2);
    }
    return bytes;
}

// (a,b,c) of whole numbers.
std::string value_row(std::initializer_list<int> values) {
    std::string row;
    for (int value : values) {
        row += row.empty() ? '(' : ',';
        row += std::to_string(value);
    }
    return row + ")";
}

void fill(int frames) {
    MYSQL_DB& db = connection();
    std::mt19937 random(4711);
    std::vector<std::string> photos, thumbnails;
    std::size_t smallest = SIZE_MAX, largest = 0;
    for (int i = 0; i < 32; ++i) {
        const std::string photo = noise_jpeg(520 + 8 * i, 400, random);
        smallest = std::min(smallest, photo.size());
        largest = std::max(largest, photo.size());
        photos.push_back(sql::text_literal(db, photo));
        thumbnails.push_back(sql::text_literal(db, noise_jpeg(60, 40, random)));
    }
    std::cerr << "photos of " << smallest / 1024 << " to " << largest / 1024 << " KB\n";
    static const char* materials[] = {"Metall", "Titan", "Kunststoff", "randlos", "andere"};
    static const char* shapes[] = {"Oval", "Rechteck", "Pilot", "Katzenauge", "Brauen"};
    static const char* groups[] = {"Normal", "Halb", "Sonnen"};
    for (int h = 1; h <= 20; ++h) {
        execute(db, "INSERT INTO hersteller (id, name, kurzname) VALUES (" + std::to_string(h) + ", 'Hersteller " +
                        std::to_string(h) + "', 'H" + std::to_string(h) + "')");
    }
    std::string collections;
    for (int k = 1; k <= 200; ++k) {
        collections += std::string(k > 1 ? "," : "") + "(" + std::to_string(k) + "," + std::to_string(1 + k % 20) +
                       ",'Kollektion " + std::to_string(k) + "','K" + std::to_string(k) + "')";
    }
    execute(db, "INSERT INTO kollektion (id, hersteller_id, name, kurzname) VALUES " + collections);
    std::uniform_real_distribution<double> hue(0.0, 6.28);
    for (int m = 1; m <= frames; ++m) {
        execute(db, "INSERT INTO modell (id, kollektion_id, produktnr_extern, farbkode, herren, damen, kinder, "
                    "material, gestalt, brillengruppe, mindiop, maxdiop, bildchen, bild) VALUES (" +
                        std::to_string(m) + "," + std::to_string(1 + m % 200) + ",'P" + std::to_string(m / 4) +
                        "','F" + std::to_string(m % 4) + "'," + std::to_string(m % 2) + "," +
                        std::to_string(m % 2 == 0 || m % 3 == 0) + "," + std::to_string(m % 7 == 0) + ",'" +
                        materials[m % 5] + "','" + shapes[(m / 5) % 5] + "','" + groups[m % 3] + "'," +
                        std::to_string(-2 - m % 6) + "," + std::to_string(1 + m % 6) + "," +
                        thumbnails[m % 32] + "," + photos[m % 32] + ")");
        std::string products = value_row({m, 44 + m % 12, 30, m % 5});
        if (m % 10 == 0) {
            products += ',';
            products += value_row({m, 44 + (m + 3) % 12, 32, 0});
        }
        execute(db, "INSERT INTO produkt (modell_id, scheibenbreite, scheibenhoehe, anzahl_lager) VALUES " + products);
        if (m % 20 != 0) {
            const std::string h = m % 15 == 0 ? "-1" : std::to_string(hue(random));
            execute(db, "INSERT INTO zusatzinfo (modell_id, thickness, fg_hue, color) VALUES (" + std::to_string(m) +
                            "," + std::to_string(1 + m % 8 * 0.5) + "," + h + ",'" + (m % 2 ? "rot" : "braun") +
                            "')");
        }
        if (m % 1000 == 0) std::cerr << "  " << m << " frames\n";
    }
}

// ---------------------------------------------------------------- pages

std::set<int> all_frame_ids() {
    MYSQL_DB& db = connection();
    db.set_query("SELECT produkt.id FROM produkt, modell WHERE produkt.modell_id=modell.id AND modell.bild IS NOT NULL");
    auto answer = db.get_result();
    std::set<int> ids;
    for (; answer && !answer->is_off(); answer->next_row()) ids.insert(std::stoi(answer->item(1)));
    return ids;
}

// Every page of the order, one after the other: each frame must come once.
bool walk_all_pages(const char* name, GLASSES_FACTORY& factory, const std::set<int>& expected) {
    std::set<int> seen;
    int repeated = 0, pages = 0;
    double slowest = 0.0;
    for (int offset = 0;; offset += page_size) {
        const auto start = std::chrono::steady_clock::now();
        const GLASSES_FACTORY::OBJECTS page = factory.new_catalogue(offset, page_size);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, ms);
        ++pages;
        for (const auto& frame : page) repeated += !seen.insert(frame->id()).second;
        if (static_cast<int>(page.size()) < page_size) break;
    }
    const bool ok = repeated == 0 && seen == expected;
    std::cout << name << ": " << pages << " pages, " << seen.size() << " frames, " << repeated << " repeated, "
              << (expected.size() > seen.size() ? expected.size() - seen.size() : 0) << " lost, slowest page "
              << slowest << " ms" << (ok ? "" : "  FAILED") << '\n';
    return ok;
}

// The factory for all frames (no customer group) in one order mode.
void stock_order(GLASSES_FACTORY& f) { f.set_order_by_lager(true); }
void number_order(GLASSES_FACTORY& f) { f.set_order_by_produktnr(true); }
void random_order(GLASSES_FACTORY& f) { f.set_order_random(true); }
void similarity_order(GLASSES_FACTORY& f) {
    f.set_order_off();
    f.set_scheibenbreite_abs(50.0f);
    f.set_wichtig_scheibenbreite(false);
    f.set_wichtig_scheibenbreite_approx(true);
    f.set_farbe_abs(2.0f);
    f.set_dicke_abs(2.5f);
}

bool check_pages() {
    const std::set<int> expected = all_frame_ids();
    bool ok = true;
    for (const auto& [name, order] : {std::pair{"stock order", &stock_order}, std::pair{"number order", &number_order},
                                      std::pair{"similarity order", &similarity_order}}) {
        GLASSES_FACTORY factory(connection());
        factory.set_unwichtig_kgruppe();
        order(factory);
        ok = walk_all_pages(name, factory, expected) && ok;
    }
    return ok;
}

// One page at an offset spread over the whole catalogue, per iteration.
void page_benchmark(benchmark::State& state, void (*order)(GLASSES_FACTORY&)) {
    GLASSES_FACTORY factory(connection());
    factory.set_retrieve_without_blobs(false);
    order(factory);
    const int frames = static_cast<int>(all_frame_ids().size());
    std::mt19937 random(1);
    for (auto _ : state) {
        const int offset = static_cast<int>(random() % static_cast<unsigned>(std::max(1, frames / 2)));
        benchmark::DoNotOptimize(factory.new_catalogue(offset, page_size));
    }
}

// The relatives of frames spread over the catalogue.
void relatives_benchmark(benchmark::State& state, bool variants) {
    GLASSES_FACTORY factory(connection());
    factory.set_order_by_produktnr(true);
    const GLASSES_FACTORY::OBJECTS frames = factory.new_catalogue(0, 0);
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& frame = frames[next];
        next = (next + 997) % frames.size();
        if (variants) {
            factory.set_variants(frame.get());
        } else {
            factory.set_order_off();
            factory.set_similar_to(frame.get());
        }
        GLASSES_FACTORY::OBJECTS found = factory.new_catalogue(0, page_size);
        factory.calculate_distances(found);
        benchmark::DoNotOptimize(found);
    }
}

// For comparison, once: the first stock page by the single-join statement
// that tests the photo column itself, and by the statement that runs.
void compare_forms() {
    GLASSES_FACTORY factory(connection());
    factory.set_order_by_lager(true);
    for (const bool specified : {true, false}) {
        const std::string statement =
            specified ? factory.statement_as_specified(0, page_size) : factory.statement_by_pages(0, page_size);
        const auto start = std::chrono::steady_clock::now();
        connection().set_query(statement);
        connection().get_result();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::cout << "first stock page, " << (specified ? "photo column tested in the join" : "ids of the page first")
                  << ": " << ms << " ms\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    FOX_APPLICATION_SCOPE fox(FOX_APPLICATION_SCOPE::DISPLAY::none);
    if (argc == 3 && std::string(argv[1]) == "--fill") {
        fill(std::atoi(argv[2]));
        return 0;
    }
    if (!check_pages()) return 1;
    compare_forms();
    benchmark::RegisterBenchmark("page by stock", page_benchmark, &stock_order)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("page by number", page_benchmark, &number_order)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("page by chance", page_benchmark, &random_order)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("page by similarity", page_benchmark, &similarity_order)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("colour variants", relatives_benchmark, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("similar frames", relatives_benchmark, false)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
