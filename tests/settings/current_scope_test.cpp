#include "settings/panel_state.h"

#include "panel_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A load that works on the current stage or equalizer, as the window loads
// do, and may fail half-way.
struct Load {
    int16_t seenStage = 0;
    int16_t seenEqualizer = 0;
    void operator()(bool fails)
    {
        seenStage = Panel.CurrentStage;
        seenEqualizer = Panel.CurrentEqualizer;
        if (fails)
            throw std::runtime_error("load failed");
    }
};

TEST(CurrentScope, MakesTheIndexCurrentForTheCallAndPutsThePreviousBackAlsoWhenTheLoadThrows)
{
    const struct {
        const char* name;
        CurrentScope::Kind kind;
        int16_t index;
        bool loadThrows;
    } cases[] = {
        {"stage, load returns", CurrentScope::Stage, 3, false},
        {"stage, load throws", CurrentScope::Stage, 3, true},
        {"equalizer, load returns", CurrentScope::Equalizer, 2, false},
        {"equalizer, load throws", CurrentScope::Equalizer, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetPanelState();
        Panel.CurrentStage = 2;
        Panel.CurrentEqualizer = 1;
        Load load;
        bool thrown = false;
        try {
            const CurrentScope served(c.kind, c.index);
            load(c.loadThrows);
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        EXPECT_EQ(thrown, c.loadThrows);
        EXPECT_EQ(load.seenStage, c.kind == CurrentScope::Stage ? c.index : 2);
        EXPECT_EQ(load.seenEqualizer, c.kind == CurrentScope::Equalizer ? c.index : 1);
        EXPECT_EQ(Panel.CurrentStage, 2);
        EXPECT_EQ(Panel.CurrentEqualizer, 1);
    }
}

// A scope inside another (a reload run by a window already serving a stage)
// puts back the outer one, and the outer one the main window's.
TEST(CurrentScope, NestedScopesUnwindInOrderThroughAThrow)
{
    resetPanelState();
    Panel.CurrentStage = 1;
    try {
        const CurrentScope outer(CurrentScope::Stage, 4);
        try {
            const CurrentScope inner(CurrentScope::Stage, 3);
            Load{}(true);
        } catch (const std::runtime_error&) {
            EXPECT_EQ(Panel.CurrentStage, 4);
            throw;
        }
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Panel.CurrentStage, 1);
}

} // namespace
