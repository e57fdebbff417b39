#include "platform/acquisition_sane.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// SANE is loaded for one operation and unloaded again, as the camera
// software of the original platform was between acquisitions.
class SANE_SESSION {
public:
    SANE_SESSION() {
        SANE_Int version = 0;
        ready_ = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    ~SANE_SESSION() {
        if (ready_) sane_exit();
    }
    SANE_SESSION(const SANE_SESSION&) = delete;
    SANE_SESSION& operator=(const SANE_SESSION&) = delete;

    bool is_ready() const { return ready_; }

    // The wanted device, or the first one listed; empty when there is none.
    std::string device_to_use(const std::string& wanted) const {
        if (!wanted.empty()) return wanted;
        const SANE_Device** devices = nullptr;
        if (sane_get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || devices == nullptr) return {};
        if (devices[0] == nullptr || devices[0]->name == nullptr) return {};
        return devices[0]->name;
    }

private:
    bool ready_ = false;
};

class OPEN_DEVICE {
public:
    explicit OPEN_DEVICE(const std::string& name) {
        if (sane_open(name.c_str(), &handle_) != SANE_STATUS_GOOD) handle_ = nullptr;
    }
    ~OPEN_DEVICE() {
        if (handle_ != nullptr) {
            sane_cancel(handle_);
            sane_close(handle_);
        }
    }
    OPEN_DEVICE(const OPEN_DEVICE&) = delete;
    OPEN_DEVICE& operator=(const OPEN_DEVICE&) = delete;

    SANE_Handle handle() const { return handle_; }

private:
    SANE_Handle handle_ = nullptr;
};

// Puts the state back to "no session" however the acquisition ends.
class STATE_DURING_ACQUISITION {
public:
    explicit STATE_DURING_ACQUISITION(int& state) : state_(state) {}
    ~STATE_DURING_ACQUISITION() { state_ = 1; }
    void set(int state) { state_ = state; }

private:
    int& state_;
};

// The number of the device's option of that name when it is active, can be
// set and has the type; 0 when there is none.
SANE_Int settable_option(SANE_Handle device, const char* name, SANE_Value_Type type,
                         const SANE_Option_Descriptor*& descriptor) {
    for (SANE_Int option = 1;; ++option) {
        descriptor = sane_get_option_descriptor(device, option);
        if (descriptor == nullptr) return 0;
        if (descriptor->name == nullptr || std::strcmp(descriptor->name, name) != 0) continue;
        if (descriptor->type != type || !SANE_OPTION_IS_SETTABLE(descriptor->cap) ||
            !SANE_OPTION_IS_ACTIVE(descriptor->cap)) {
            return 0;
        }
        return option;
    }
}

// Asks for colour when the device offers a colour mode; otherwise the
// device's own mode stays (a grey image still becomes an image).
void ask_for_colour(SANE_Handle device) {
    const SANE_Option_Descriptor* descriptor = nullptr;
    const SANE_Int option = settable_option(device, SANE_NAME_SCAN_MODE, SANE_TYPE_STRING, descriptor);
    if (option == 0 || descriptor->constraint_type != SANE_CONSTRAINT_STRING_LIST ||
        descriptor->constraint.string_list == nullptr) {
        return;
    }
    for (const SANE_String_Const* mode = descriptor->constraint.string_list; *mode != nullptr; ++mode) {
        if (std::strcmp(*mode, SANE_VALUE_SCAN_MODE_COLOR) != 0) continue;
        std::size_t length = std::strlen(*mode) + 1;
        std::vector<char> value(std::max(length, static_cast<std::size_t>(std::max(descriptor->size, 0))), '\0');
        std::memcpy(value.data(), *mode, length);
        sane_control_option(device, option, SANE_ACTION_SET_VALUE, value.data(), nullptr);
        return;
    }
}

// Switches the device's preview mode (SANE's standard option "preview": a
// quicker, coarser picture) on or off; a device without one is left as it is.
void set_preview_mode(SANE_Handle device, bool on) {
    const SANE_Option_Descriptor* descriptor = nullptr;
    const SANE_Int option = settable_option(device, SANE_NAME_PREVIEW, SANE_TYPE_BOOL, descriptor);
    if (option == 0) return;
    SANE_Bool value = on ? SANE_TRUE : SANE_FALSE;
    sane_control_option(device, option, SANE_ACTION_SET_VALUE, &value, nullptr);
}

struct FRAME {
    SANE_Parameters parameters{};
    std::vector<std::uint8_t> bytes;
    std::size_t rows = 0;

    int channels() const { return parameters.format == SANE_FRAME_RGB ? 3 : 1; }

    // Sample number `index` of row `row` (samples counted across the row,
    // channels included), brought to 8 bits; line art has 1 for black.
    std::uint8_t sample(std::size_t row, std::size_t index) const {
        const std::uint8_t* line = bytes.data() + row * static_cast<std::size_t>(parameters.bytes_per_line);
        switch (parameters.depth) {
            case 1:
                return ((line[index / 8] >> (7 - index % 8)) & 1) != 0 ? 0 : 255;
            case 16: {
                std::uint16_t value = 0;
                std::memcpy(&value, line + 2 * index, 2);  // SANE sends 16-bit samples in host order
                return static_cast<std::uint8_t>(value >> 8);
            }
            default:
                return line[index];
        }
    }
};

// Whether the frame's parameters describe something this device can turn
// into an image: a known format and depth, and rows long enough for their
// pixels.
bool is_usable(const SANE_Parameters& p) {
    bool grey = p.format == SANE_FRAME_GRAY;
    bool colour = p.format == SANE_FRAME_RGB || p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN ||
                  p.format == SANE_FRAME_BLUE;
    if (!grey && !colour) return false;
    if (!(p.depth == 8 || p.depth == 16 || (grey && p.depth == 1))) return false;
    if (p.pixels_per_line <= 0 || p.bytes_per_line <= 0) return false;
    std::uint64_t samples = static_cast<std::uint64_t>(p.pixels_per_line) * (p.format == SANE_FRAME_RGB ? 3 : 1);
    std::uint64_t needed = (samples * static_cast<std::uint64_t>(p.depth) + 7) / 8;
    return static_cast<std::uint64_t>(p.bytes_per_line) >= needed;
}

// Reads one frame to its end. False when the device fails, cancels, or
// sends more than the limit or fewer rows than it announced.
bool read_frame(SANE_Handle device, FRAME& frame) {
    std::vector<std::uint8_t> chunk(64 * 1024);
    int idle_reads = 0;
    for (;;) {
        SANE_Int length = 0;
        SANE_Status status = sane_read(device, chunk.data(), static_cast<SANE_Int>(chunk.size()), &length);
        if (status == SANE_STATUS_EOF) break;
        if (status != SANE_STATUS_GOOD || length < 0 || static_cast<std::size_t>(length) > chunk.size()) return false;
        if (length == 0) {
            if (++idle_reads > 100000) return false;
            continue;
        }
        idle_reads = 0;
        if (frame.bytes.size() + static_cast<std::size_t>(length) > SANE_ACQUISITION_DEVICE::max_frame_bytes) return false;
        frame.bytes.insert(frame.bytes.end(), chunk.begin(), chunk.begin() + length);
    }
    std::size_t bytes_per_line = static_cast<std::size_t>(frame.parameters.bytes_per_line);
    std::size_t complete_rows = frame.bytes.size() / bytes_per_line;
    if (frame.parameters.lines > 0) {
        if (complete_rows < static_cast<std::size_t>(frame.parameters.lines)) return false;
        frame.rows = static_cast<std::size_t>(frame.parameters.lines);
    } else {
        frame.rows = complete_rows;  // a hand scanner tells its length only by ending
    }
    return frame.rows > 0;
}

// The frames of one image: one RGB or grey frame, or up to three
// single-colour frames.
std::optional<std::vector<FRAME>> read_image(SANE_Handle device, int& state) {
    std::vector<FRAME> frames;
    for (int pass = 0; pass < 3; ++pass) {
        state = 5;
        if (sane_start(device) != SANE_STATUS_GOOD) return std::nullopt;
        FRAME frame;
        if (sane_get_parameters(device, &frame.parameters) != SANE_STATUS_GOOD) return std::nullopt;
        if (!is_usable(frame.parameters)) return std::nullopt;
        state = 7;
        if (!read_frame(device, frame)) return std::nullopt;
        bool last = frame.parameters.last_frame != SANE_FALSE;
        frames.push_back(std::move(frame));
        if (last) return frames;
    }
    return std::nullopt;  // more frames than one colour image has
}

// Joins the frames into top-down RGB pixels; nothing when they disagree in
// width or the image is too large.
std::optional<RGB_PICTURE> join_frames(const std::vector<FRAME>& frames) {
    std::size_t w = static_cast<std::size_t>(frames.front().parameters.pixels_per_line);
    std::size_t h = frames.front().rows;
    for (const FRAME& frame : frames) {
        if (static_cast<std::size_t>(frame.parameters.pixels_per_line) != w) return std::nullopt;
        h = std::min(h, frame.rows);
    }
    if (static_cast<std::uint64_t>(w) * h > SANE_ACQUISITION_DEVICE::max_pixels) return std::nullopt;

    std::vector<std::uint8_t> rgb(w * h * 3, 0);
    for (const FRAME& frame : frames) {
        for (std::size_t row = 0; row < h; ++row) {
            std::uint8_t* target = rgb.data() + row * w * 3;
            for (std::size_t column = 0; column < w; ++column) {
                std::uint8_t* pixel = target + 3 * column;
                switch (frame.parameters.format) {
                    case SANE_FRAME_RGB:
                        for (int c = 0; c < 3; ++c) pixel[c] = frame.sample(row, 3 * column + c);
                        break;
                    case SANE_FRAME_GRAY:
                        pixel[0] = pixel[1] = pixel[2] = frame.sample(row, column);
                        break;
                    case SANE_FRAME_RED:
                        pixel[0] = frame.sample(row, column);
                        break;
                    case SANE_FRAME_GREEN:
                        pixel[1] = frame.sample(row, column);
                        break;
                    case SANE_FRAME_BLUE:
                        pixel[2] = frame.sample(row, column);
                        break;
                }
            }
        }
    }
    return RGB_PICTURE{static_cast<int>(w), static_cast<int>(h), std::move(rgb)};
}

// One picture of the open device; none when reading it failed.
std::optional<RGB_PICTURE> read_picture(SANE_Handle device, int& state) {
    std::optional<std::vector<FRAME>> frames = read_image(device, state);
    if (!frames) return std::nullopt;
    return join_frames(*frames);
}

// One preview picture, read in the device's preview mode where it has one,
// else an ordinary picture. The scan is ended, so that the device can take
// the next preview or the picture; the state goes back to "enabled".
std::optional<RGB_PICTURE> read_preview(SANE_Handle device, int& state) {
    set_preview_mode(device, true);
    std::optional<RGB_PICTURE> picture = read_picture(device, state);
    sane_cancel(device);
    set_preview_mode(device, false);
    state = 5;
    return picture;
}

// Shows the installed dialog unless it is hidden or there is none; true
// when the picture is to be taken.
bool ready_to_take(SANE_Handle device, bool hide_ui, int& state) {
    const std::shared_ptr<ACQUISITION_DIALOG> dialog = acquisition::current_dialog();
    if (hide_ui || !dialog) return true;
    state = 5;
    return dialog->ready_to_take([device, &state] { return read_preview(device, state); });
}

}  // namespace

SANE_ACQUISITION_DEVICE::SANE_ACQUISITION_DEVICE(std::string device_name) : device_name_(std::move(device_name)) {}

bool SANE_ACQUISITION_DEVICE::is_available() {
    SANE_SESSION session;
    if (!session.is_ready()) return false;
    if (device_name_.empty()) return !session.device_to_use("").empty();
    OPEN_DEVICE device(device_name_);
    return device.handle() != nullptr;
}

PACKED_DIB SANE_ACQUISITION_DEVICE::acquire() {
    cancelled_by_user_ = false;
    STATE_DURING_ACQUISITION state(state_);
    SANE_SESSION session;
    if (!session.is_ready()) return {};
    state.set(3);
    std::string name = session.device_to_use(device_name_);
    if (name.empty()) return {};
    OPEN_DEVICE device(name);
    if (device.handle() == nullptr) return {};
    state.set(4);
    ask_for_colour(device.handle());
    if (!ready_to_take(device.handle(), hide_ui_, state_)) {
        cancelled_by_user_ = true;
        return {};
    }

    std::optional<RGB_PICTURE> picture = read_picture(device.handle(), state_);
    if (!picture) return {};
    return PACKED_DIB(acquisition::pack_rgb_as_dib(picture->rgb, picture->width, picture->height));
}
