/*
 * Tests that a MessageRecorder, while it lives, is the sink platform::messages() returns, keeps
 * shown messages in order with their kind, and counts beeps apart from them. Recorders nest, and
 * each one restores the sink that was current before it. ErrorTypeName gives the dynamic type's
 * name even through a std::exception reference, and "Exception" for a type outside the program's
 * own errors.
 */
#include "platform/messages.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace {

using platform::MessageKind;

TEST(MessageRecorder, KeepsMessagesInOrderWithTheirKind) {
    platform::MessageRecorder recorder;
    platform::ShowMessage("um");
    platform::ShowErrorMessage("dois");
    // Beeps go only into the beep count and add nothing to shown, so after two messages and two
    // beeps the size is still 2.
    platform::Beep();
    platform::Beep();
    ASSERT_EQ(recorder.shown.size(), 2u);
    EXPECT_EQ(recorder.shown[0].kind, MessageKind::Plain);
    EXPECT_EQ(recorder.shown[1].kind, MessageKind::Error);
    EXPECT_EQ(recorder.texts(), (std::vector<std::string>{"um", "dois"}));
    EXPECT_EQ(recorder.beeps, 2);
    // clear empties both the recorded messages and the beep count.
    recorder.clear();
    EXPECT_TRUE(recorder.texts().empty());
    EXPECT_EQ(recorder.beeps, 0);
}

TEST(MessageRecorder, RestoresThePreviousSinkWhenItGoes) {
    platform::MessageRecorder outer;
    {
        platform::MessageRecorder inner;
        // Constructing inner makes it the current sink, so "inner" goes to it alone, which the
        // later check that outer holds only "outer" relies on.
        EXPECT_EQ(&platform::messages(), &inner);
        platform::ShowMessage("inner");
    }
    EXPECT_EQ(&platform::messages(), &outer);
    platform::ShowMessage("outer");
    EXPECT_EQ(outer.texts(), std::vector<std::string>{"outer"});
}

TEST(MessageRecorder, DefaultSinkIsBackAfterTheLastRecorder) {
    platform::Messages* withoutRecorder = &platform::messages();
    {
        platform::MessageRecorder recorder;
        EXPECT_NE(&platform::messages(), withoutRecorder);
    }
    EXPECT_EQ(&platform::messages(), withoutRecorder);
}

TEST(ErrorTypeName, NamesTheProgramsErrorsAndFallsBackForOthers) {
    EXPECT_EQ(platform::ErrorTypeName(platform::EDatabaseError("x")), "EDatabaseError");
    EXPECT_EQ(platform::ErrorTypeName(platform::EInOutError("x")), "EInOutError");
    EXPECT_EQ(platform::ErrorTypeName(platform::EConvertError("x")), "EConvertError");
    // A standard exception that is none of the program's own error types falls back to the generic
    // name.
    EXPECT_EQ(platform::ErrorTypeName(std::runtime_error("x")), "Exception");
    // Caught through the base class, the most derived name still shows.
    try {
        throw platform::EConvertError("'abc' is not a valid integer value");
    } catch (const std::exception& e) {
        EXPECT_EQ(platform::ErrorTypeName(e), "EConvertError");
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

}  // namespace
