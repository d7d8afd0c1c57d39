#include "platform/web/BrowserPage.h"

#include <gtest/gtest.h>

namespace keo::test {
namespace {

struct TitleCase
{
    const char* title;
    const char* url;
    bool provisional;
};

class ProvisionalTitleTest : public ::testing::TestWithParam<TitleCase>
{
};

// Only the page's own title is traced: the address the engine shows before it, in any of
// its forms, must never reach the trace as the page's title.
TEST_P(ProvisionalTitleTest, TellsTheEnginesStandInFromAPageTitle)
{
    const TitleCase& c = GetParam();
    EXPECT_EQ(
        BrowserPage::isProvisionalTitle(QString::fromUtf8(c.title), QUrl(QString::fromUtf8(c.url))),
        c.provisional)
        << c.title << " / " << c.url;
}

INSTANTIATE_TEST_SUITE_P(
    Titles, ProvisionalTitleTest,
    ::testing::Values(TitleCase{"", "http://www.site-un.test/", true},
                      TitleCase{"www.site-un.test", "http://www.site-un.test/", true},
                      TitleCase{"www.site-un.test/", "http://www.site-un.test/", true},
                      TitleCase{"http://www.site-un.test/", "http://www.site-un.test/", true},
                      TitleCase{"www.site-un.test/page2.html", "http://www.site-un.test/page2.html",
                                true},
                      TitleCase{"127.0.0.1:8089/a.html", "http://127.0.0.1:8089/a.html", true},
                      TitleCase{"Site un - accueil", "http://www.site-un.test/", false},
                      TitleCase{"www.site-deux.test", "http://www.site-un.test/", false},
                      TitleCase{"page2", "http://www.site-un.test/page2.html", false}));

} // namespace
} // namespace keo::test
