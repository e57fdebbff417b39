#pragma once
// A small image record for the tests of the record base and the image with
// reference points: it holds a given full image and a fixed id, and notes
// the order in which its creation hooks ran.
#include <memory>
#include <string>
#include <vector>

#include "imaging/data_source.h"
#include "imaging/ext_image.h"
#include "imaging/proc_image.h"

namespace image_test {

class TEST_SOURCE : public DATA_SOURCE {
public:
    void connect() override { set_is_connected(true); }
    void disconnect() override { set_is_connected(false); }
    void execute() override {}
};

class TEST_RECORD : public EXT_IMAGE {
public:
    static std::shared_ptr<TEST_RECORD> make(std::shared_ptr<IMAGE_PROCESSABLE> image, int id = 0,
                                             DATA_SOURCE* source = nullptr,
                                             std::shared_ptr<IMAGE_PROCESSABLE> prototype = nullptr) {
        std::shared_ptr<TEST_RECORD> record(new TEST_RECORD(std::move(image), id));
        record->prepare_for_data(source, std::move(prototype));
        return record;
    }

    int id() const override { return id_; }
    void make_data_fields() override { hooks.push_back("make_data_fields"); }
    void set_prototype(std::shared_ptr<IMAGE_PROCESSABLE> prototype) override {
        hooks.push_back("set_prototype");
        prototype_ = std::move(prototype);
    }
    const std::shared_ptr<IMAGE_PROCESSABLE>& prototype() const { return prototype_; }

    std::vector<std::string> hooks;

protected:
    std::shared_ptr<IMAGE_PROCESSABLE> held_server_image() override { return image_; }
    bool has_equal_fields(const EXT_IMAGE& other) const override {
        const auto& o = static_cast<const TEST_RECORD&>(other);
        return EXT_IMAGE::has_equal_fields(other) && image_ == o.image_ && prototype_ == o.prototype_ && id_ == o.id_ &&
               hooks == o.hooks;
    }

private:
    TEST_RECORD(std::shared_ptr<IMAGE_PROCESSABLE> image, int id) : image_(std::move(image)), id_(id) {}

    std::shared_ptr<IMAGE_PROCESSABLE> image_;
    std::shared_ptr<IMAGE_PROCESSABLE> prototype_;
    int id_;
};

// A record of the base class itself: it has no full image.
class IMAGELESS_RECORD : public EXT_IMAGE {
public:
    IMAGELESS_RECORD() = default;
};

}  // namespace image_test
