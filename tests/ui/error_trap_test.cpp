/*
 * Tests the error trap. When a statement run through a trap throws, the trap shows a Critical
 * Yes/No box titled with the trap's name plus "_Err". No goes on with the next statement; Yes ends
 * the program, and the trap then runs nothing more. A UiScript made before the trap answers the
 * boxes from its queue and records them and any end request, so no window opens. The end of the
 * program goes through a replaceable hook, which the last test swaps and then restores.
 */
#include "ui/error_trap.h"
#include "ui/ui_script.h"

#include "core/errors.h"

#include "../core/qstring_print.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using ui::MessageAnswer;

// Default button 0 is Yes, the first button of YesNo.
const ui::MessageBoxRequest kInitSettingsBox{"InitSettings_Err", "Error, do you wish to stop?",
                                             ui::MessageButtons::YesNo, ui::MessageIcon::Critical, 0};

// Runs four statements under one trap; the second fails.
std::vector<int> runFourWithSecondFailing(ui::ErrorTrap& trap)
{
    // Records which statements actually ran, in the order they ran.
    std::vector<int> ran;
    trap.run([&] { ran.push_back(1); });
    trap.run([&] {
        ran.push_back(2);
        throw core::OverflowError("40000 does not fit a 16-bit integer");
    });
    trap.run([&] { ran.push_back(3); });
    trap.run([&] { ran.push_back(4); });
    return ran;
}

TEST(ErrorTrap, NoGoesOnWithTheNextStatement)
{
    ui::UiScript script;
    script.answer(MessageAnswer::No);
    ui::ErrorTrap trap("InitSettings");
    EXPECT_EQ(runFourWithSecondFailing(trap), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(trap.stopped());
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0], kInitSettingsBox);
    EXPECT_EQ(script.endRequests(), 0);
}

TEST(ErrorTrap, YesEndsTheProgram)
{
    ui::UiScript script;
    script.answer(MessageAnswer::Yes);
    ui::ErrorTrap trap("InitSettings");
    // The script records the end instead of ending; the trap then runs nothing more.
    EXPECT_EQ(runFourWithSecondFailing(trap), (std::vector<int>{1, 2}));
    EXPECT_TRUE(trap.stopped());
    ASSERT_EQ(script.log().size(), 2u);
    EXPECT_EQ(script.log()[0].message, kInitSettingsBox);
    EXPECT_EQ(script.log()[1].kind, ui::InteractionKind::EndProgram);
}

TEST(ErrorTrap, EveryKindOfFailureIsCaughtAndEachFailureAsks)
{
    ui::UiScript script;
    // One queued No for each failure below, since each of the three failures asks once.
    script.answer(MessageAnswer::No).answer(MessageAnswer::No).answer(MessageAnswer::No);
    ui::ErrorTrap trap("TransmitVELQCommand");
    EXPECT_FALSE(trap.run([] { throw core::SubscriptError("index 5 outside 1..4"); }));
    EXPECT_FALSE(trap.run([] { throw std::runtime_error("library missing"); }));
    // A thrown int, which is not an exception class, is caught as well.
    EXPECT_FALSE(trap.run([] { throw 42; }));
    // A statement that throws nothing returns true and shows no box.
    EXPECT_TRUE(trap.run([] {}));
    ASSERT_EQ(script.messageBoxes().size(), 3u);
    for (const ui::MessageBoxRequest& box : script.messageBoxes())
        EXPECT_EQ(box.title, "TransmitVELQCommand_Err");
}

TEST(ErrorTrap, AWholeHandlerEndsAtItsFailureWhateverTheAnswer)
{
    ui::UiScript script;
    script.answer(MessageAnswer::No);
    int statements = 0;
    const auto failAtSecond = [&] {
        for (int i = 1; i <= 3; ++i) {
            if (i == 2)
                throw core::DivisionByZeroError("division by zero");
            ++statements;
        }
    };
    // runTrapped treats the whole handler as one statement, so the loop stops at i == 2 after a
    // single increment even though the answer is No.
    EXPECT_FALSE(ui::runTrapped("BargraphTimer_Timer", failAtSecond));
    EXPECT_EQ(statements, 1);
    EXPECT_TRUE(ui::runTrapped("BargraphTimer_Timer", [] {}));
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].title, "BargraphTimer_Timer_Err");
}

TEST(ErrorTrap, TheEndOfTheProgramGoesThroughTheReplaceableHook)
{
    int ends = 0;
    // The previous hook is kept and put back at the end, so that later tests end through it.
    ui::EndProgramHook previous = ui::setEndProgramHook([&] { ++ends; });
    {
        ui::UiScript script;
        script.answer(MessageAnswer::Yes);
        EXPECT_TRUE(ui::askStopAfterError("DisconnectVELQ"));
        EXPECT_EQ(script.endRequests(), 1);
    }
    EXPECT_EQ(ends, 1);
    ui::endProgram();
    EXPECT_EQ(ends, 2);
    ui::setEndProgramHook(previous);
}

} // namespace
