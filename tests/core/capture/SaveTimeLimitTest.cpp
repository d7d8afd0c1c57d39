/*
 * Checks how long a page save may run for a given number of resources, and the log sentence
 * written when a save is given up. One test covers each.
 */
#include "core/capture/SaveTimeLimit.h"

#include <gtest/gtest.h>

namespace keo::test {
namespace {

TEST(SaveTimeLimitTest, ABigPageGetsLongerUpToTheMost)
{
    const SaveTimeLimit limit;
    // The expected values fit 10000 ms plus 40 ms per resource, capped at 120000. So 100 gives
    // 14000 and 2750 reaches the cap exactly. A negative count acts as zero, and two billion must
    // still give the cap rather than a wrapped value.
    const struct
    {
        int resources;
        int ms;
    } cases[] = {{0, 10000},     {-5, 10000},    {100, 14000},        {400, 26000},
                 {2750, 120000}, {3000, 120000}, {2000000000, 120000}};
    for (const auto& c : cases)
        EXPECT_EQ(limit.forResources(c.resources), c.ms) << c.resources;
}

TEST(SaveTimeLimitTest, TheLogSaysThePageTheTimeAndWhatWasKept)
{
    EXPECT_EQ(SaveGivenUpNote(QStringLiteral("http://a.test/p.html"), 120000, true),
              QStringLiteral("Copie de la page http://a.test/p.html : enregistrement abandonné "
                             "après 120 s, la copie est partielle."));
    // 1500 ms is expected as "2 s", so the seconds are not truncated. The boolean picks between
    // the partial-copy ending and the no-copy ending.
    EXPECT_EQ(SaveGivenUpNote(QStringLiteral("http://a.test/p.html"), 1500, false),
              QStringLiteral("Copie de la page http://a.test/p.html : enregistrement abandonné "
                             "après 2 s, pas de copie."));
}

} // namespace
} // namespace keo::test
