/*
 * Tests the size budget of a web copy. CopyLimits::of turns the two settings from MiB into bytes.
 * CopyBudget counts the document first and then each resource, refusing any single resource over
 * the resource limit and any that would push the running total past the copy limit. The note
 * helpers turn each refusal into its log line.
 */
#include "core/capture/CopyBudget.h"

#include "core/base/AppSettings.h"

#include <gtest/gtest.h>

using namespace keo;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

TEST(CopyBudgetTest, TheLimitsComeFromTheSettingsInMiB)
{
    AppSettings settings;
    EXPECT_EQ(CopyLimits::of(settings).resource, 20 * kMiB);
    EXPECT_EQ(CopyLimits::of(settings).copy, 200 * kMiB);
    settings.CopyResourceLimit = 3;
    settings.CopyLimit = 7;
    EXPECT_EQ(CopyLimits::of(settings).resource, 3 * kMiB);
    EXPECT_EQ(CopyLimits::of(settings).copy, 7 * kMiB);
}

// With 1 MiB of document already counted and a 10 MiB cap, the accepted sizes add up to 1 + 4 + 3
// + 2 = 10 MiB. A resource exactly at a limit passes, and one byte more is left out. A refused
// resource adds nothing to the total, and a zero size still fits when the copy is full.
TEST(CopyBudgetTest, AResourcePastALimitIsLeftOutAndTheCopyGoesOn)
{
    struct Pas
    {
        qint64 size;
        LeftOut expected;
    };
    // Resources of at most 4 MiB, copies of at most 10 MiB.
    CopyBudget budget({4 * kMiB, 10 * kMiB});
    ASSERT_TRUE(budget.takeDocument(1 * kMiB));
    const Pas pas[] = {
        {4 * kMiB, LeftOut::No}, {4 * kMiB + 1, LeftOut::ResourceTooLarge},
        {3 * kMiB, LeftOut::No}, {3 * kMiB, LeftOut::CopyFull},
        {2 * kMiB, LeftOut::No}, {1, LeftOut::CopyFull},
        {0, LeftOut::No},
    };
    for (const Pas& p : pas)
        EXPECT_EQ(budget.take(p.size), p.expected) << p.size;
}

// takeDocument checks only the whole copy's limit, so a 9 MiB document passes despite the 4 MiB
// resource limit. A further 2 MiB would make 11 and fails, as does a single document over 10 MiB.
TEST(CopyBudgetTest, OnlyTheWholeCopysLimitHoldsItsOwnTextBack)
{
    CopyBudget budget({4 * kMiB, 10 * kMiB});
    EXPECT_TRUE(budget.takeDocument(9 * kMiB));
    EXPECT_FALSE(budget.takeDocument(2 * kMiB));
    EXPECT_FALSE(CopyBudget({4 * kMiB, 10 * kMiB}).takeDocument(10 * kMiB + 1));
}

TEST(CopyBudgetTest, TheLogSaysWhatWasLeftOutAndWhy)
{
    // The notes give the limits in whole MiB (20 and 200) along with the page and resource
    // addresses.
    const CopyLimits limits{20 * kMiB, 200 * kMiB};
    EXPECT_EQ(LeftOutNote(LeftOut::ResourceTooLarge, limits, "http://site.test/p.html",
                          "http://site.test/bombe.css"),
              QStringLiteral("Copie de la page http://site.test/p.html : "
                             "http://site.test/bombe.css est laissé hors de la copie, plus de "
                             "20 Mo une fois décompressé."));
    EXPECT_EQ(LeftOutNote(LeftOut::CopyFull, limits, "http://site.test/p.html",
                          "http://site.test/img/9.png"),
              QStringLiteral("Copie de la page http://site.test/p.html : "
                             "http://site.test/img/9.png est laissé hors de la copie, la copie "
                             "dépasserait 200 Mo."));
    EXPECT_EQ(
        CopyTooLargeNote(limits, "http://site.test/p.html"),
        QStringLiteral(
            "Copie de la page http://site.test/p.html non écrite : elle dépasserait 200 Mo."));
}

} // namespace
