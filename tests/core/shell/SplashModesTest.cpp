/*
 * Checks the splash-mode stack: SetMode with modal false pushes a mode and shows it, and with
 * modal true shows it without pushing it. The stack keeps at most kMaxModes entries. QuitMode pops
 * entries down to and including the named mode, and empties the stack when that mode is absent. It
 * returns true only while something is left to show.
 */
#include "core/shell/SplashModes.h"

#include <gtest/gtest.h>

using keo::SplashModes;

TEST(SplashModes, NonModalModesAreStackedAndModalOnesAreNot)
{
    SplashModes modes;
    modes.SetMode(SplashModes::Information, false);
    // The modal mode becomes current but is never pushed, so the count stays at 1.
    modes.SetMode(SplashModes::About, true);
    EXPECT_EQ(modes.current(), SplashModes::About);
    ASSERT_EQ(modes.count(), 1);
    EXPECT_EQ(modes.at(0), SplashModes::Information);
}

TEST(SplashModes, EleventhPushIsShownButNotKept)
{
    SplashModes modes;
    // Ten pushes alternating 0 and 1 fill the stack to kMaxModes.
    for (int i = 0; i < 10; ++i)
        modes.SetMode(i % 2, false);
    modes.SetMode(SplashModes::Farewell, false);
    EXPECT_EQ(modes.current(), SplashModes::Farewell);
    ASSERT_EQ(modes.count(), SplashModes::kMaxModes);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(modes.at(i), i % 2) << i;

    // The eleventh mode is not on the stack: quitting it empties the stack.
    EXPECT_FALSE(modes.QuitMode(SplashModes::Farewell));
    EXPECT_EQ(modes.count(), 0);
}

TEST(SplashModes, QuitModePopsDownToTheModeAndShowsTheOneBelow)
{
    SplashModes modes;
    modes.SetMode(SplashModes::Information, false);
    modes.SetMode(SplashModes::Progress, false);
    modes.SetMode(SplashModes::Farewell, false);
    modes.SetMode(SplashModes::Information, false);

    // The stack holds Information, Progress, Farewell, Information; quitting Progress removes it
    // and the two entries above it, leaving one entry.
    EXPECT_TRUE(modes.QuitMode(SplashModes::Progress));
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(modes.current(), SplashModes::Information);

    EXPECT_FALSE(modes.QuitMode(SplashModes::Information));
    EXPECT_EQ(modes.count(), 0);
}

TEST(SplashModes, QuitModeOnAnEmptyStackUnloads)
{
    SplashModes modes;
    EXPECT_FALSE(modes.QuitMode(SplashModes::Information));
    modes.SetMode(SplashModes::About, true);
    // A modal mode alone leaves the stack empty, so quitting it still reports that nothing is
    // left.
    EXPECT_FALSE(modes.QuitMode(SplashModes::About));
}

TEST(SplashModes, QuitModeOfAnAbsentModeEmptiesTheStack)
{
    SplashModes modes;
    modes.SetMode(SplashModes::Information, false);
    modes.SetMode(SplashModes::Progress, false);
    EXPECT_FALSE(modes.QuitMode(SplashModes::Farewell));
    EXPECT_EQ(modes.count(), 0);
}
