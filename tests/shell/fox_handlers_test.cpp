// The handler tables in front of the toolkit's message maps: lookup by type
// and id range, one binding per key, the toolkit's own handling for the
// rest, and the message data passed through even when it is null.
#include <gtest/gtest.h>

#include "shell/fox_handlers.h"
#include "support/broken_contract.h"

namespace {

// A toolkit object that counts what its own message map got.
class COUNTING_OBJECT : public FX::FXObject {
public:
    // Overrides handle itself, so whatever FOX_DISPATCH passes on lands here and is counted. The 0
    // is the toolkit's answer for a message not handled.
    long handle(FX::FXObject*, FX::FXSelector, void*) override {
        ++toolkit_calls;
        return 0;
    }
    int toolkit_calls = 0;
};

// The handler notes its answer in calls, which shows who ran and in what order. It keeps a
// reference, so the vector must outlive the table.
FOX_HANDLERS::HANDLER answering(long answer, std::vector<long>& calls) {
    return [answer, &calls](FX::FXObject*, FX::FXSelector, void*) {
        calls.push_back(answer);
        return answer;
    };
}

}  // namespace

TEST(FoxHandlers, LookupByTypeAndIdRange) {
    std::vector<long> calls;
    FOX_HANDLERS table;
    // Both ends belong to the range: 10, 11 and 12 answer 1, while 9 and 13 find nothing. The same
    // id under SEL_PAINT is a separate binding.
    table.add(FX::SEL_COMMAND, 10, 12, answering(1, calls));
    table.add(FX::SEL_COMMAND, 20, answering(2, calls));
    table.add(FX::SEL_PAINT, 10, answering(3, calls));
    struct CASE {
        FX::FXuint type, id;
        std::optional<long> answer;
    };
    const CASE cases[] = {
        {FX::SEL_COMMAND, 10, 1}, {FX::SEL_COMMAND, 11, 1}, {FX::SEL_COMMAND, 12, 1}, {FX::SEL_COMMAND, 13, std::nullopt},
        {FX::SEL_COMMAND, 9, std::nullopt}, {FX::SEL_COMMAND, 20, 2}, {FX::SEL_PAINT, 10, 3}, {FX::SEL_PAINT, 11, std::nullopt},
        {FX::SEL_TIMEOUT, 20, std::nullopt},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(table.dispatch(nullptr, FXSEL(c.type, c.id), nullptr), c.answer) << c.type << '/' << c.id;
        // takes() must agree with dispatch() for every case, found or not.
        EXPECT_EQ(table.takes(c.type, c.id), c.answer.has_value());
    }
}

TEST(FoxHandlers, BindingTheSameKeyTwiceKeepsOne) {
    std::vector<long> calls;
    FOX_HANDLERS table;
    table.add(FX::SEL_COMMAND, 5, answering(1, calls));
    table.add(FX::SEL_COMMAND, 5, answering(2, calls));
    table.add(FX::SEL_COMMAND, 5, 6, answering(3, calls));  // another range: another key
    // The second add replaced the first, and the range 5 to 6 counts as another key, which makes
    // two. Id 5 lies in both and is answered by the single binding, id 6 by the range.
    EXPECT_EQ(table.count(), 2U);
    EXPECT_EQ(table.dispatch(nullptr, FXSEL(FX::SEL_COMMAND, 5), nullptr), 2);
    EXPECT_EQ(table.dispatch(nullptr, FXSEL(FX::SEL_COMMAND, 6), nullptr), 3);
    EXPECT_EQ(calls, (std::vector<long>{2, 3}));
    EXPECT_EQ(broken_contract([&] { table.add(FX::SEL_COMMAND, 7, 6, answering(4, calls)); }), "FOX_HANDLERS.add: range");
    EXPECT_EQ(broken_contract([&] { table.add(FX::SEL_COMMAND, 7, nullptr); }), "FOX_HANDLERS.add: handler_given");
}

TEST(FoxHandlers, UnboundMessagesReachTheToolkitAndDataPassesThrough) {
    FOX_DISPATCH<COUNTING_OBJECT> object;
    FX::FXObject sender;
    // Starts as its own address, a value that is not null, so that a null found later must have
    // been stored by the handler.
    void* seen = &seen;
    FX::FXObject* seen_sender = nullptr;
    object.handlers().add(FX::SEL_COMMAND, 1, [&](FX::FXObject* from, FX::FXSelector, void* ptr) {
        seen = ptr;
        seen_sender = from;
        return 1L;
    });
    EXPECT_EQ(object.handle(&sender, FXSEL(FX::SEL_COMMAND, 1), nullptr), 1);
    EXPECT_EQ(seen, nullptr);  // a real message whose data is null
    EXPECT_EQ(seen_sender, &sender);
    EXPECT_EQ(object.toolkit_calls, 0);
    // Id 2 has no binding, so the message goes on to COUNTING_OBJECT, whose 0 comes back.
    EXPECT_EQ(object.handle(&sender, FXSEL(FX::SEL_COMMAND, 2), nullptr), 0);
    EXPECT_EQ(object.toolkit_calls, 1);
}

TEST(FoxHandlers, AHandlerMayRebindItsOwnKey) {
    FOX_HANDLERS table;
    int runs = 0;
    table.add(FX::SEL_TIMEOUT, 1, [&](FX::FXObject*, FX::FXSelector, void*) {
        ++runs;
        // This replaces the binding whose handler is still running. The running one must stay
        // alive until it returns its 1; the new one answers 7 from the next message on, and runs
        // stays at 1.
        table.add(FX::SEL_TIMEOUT, 1, [&](FX::FXObject*, FX::FXSelector, void*) { return 7L; });
        return 1L;
    });
    EXPECT_EQ(table.dispatch(nullptr, FXSEL(FX::SEL_TIMEOUT, 1), nullptr), 1);
    EXPECT_EQ(table.dispatch(nullptr, FXSEL(FX::SEL_TIMEOUT, 1), nullptr), 7);
    EXPECT_EQ(runs, 1);
}
