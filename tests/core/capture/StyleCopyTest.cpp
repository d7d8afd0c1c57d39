/*
 * Checks that an admission callback can refuse a style resource by address and size. A refused
 * resource keeps its absolute web address in the copied HTML, is left out of files() and is
 * reported in missing().
 */
#include "core/capture/StyleCopy.h"

#include <gtest/gtest.h>

using namespace keo;

namespace {

const QString kPage = QStringLiteral("http://site.test/page.html");

// Two fetched resources of 10 and 30 bytes under the page's site.
FetchedStyleResources fetched()
{
    FetchedStyleResources resources;
    resources.insert(QStringLiteral("http://site.test/a.png"), {QByteArray(10, 'a'), true, false});
    resources.insert(QStringLiteral("http://site.test/b.png"), {QByteArray(30, 'b'), true, false});
    return resources;
}

TEST(StyleCopyTest, AFileTheAdmissionRefusesKeepsItsAddressOnTheWeb)
{
    const FetchedStyleResources resources = fetched();
    StyleCopy style(resources, QStringLiteral("B.img"), {});
    QStringList asked;
    // The callback receives the resolved address and the byte count. Accepting only 20 bytes or
    // less admits a.png (10) and refuses b.png (30).
    style.setAdmission([&](const QString& address, qint64 size) {
        asked.append(address + u' ' + QString::number(size));
        return size <= 20;
    });
    const QString html =
        style.html(QStringLiteral("<HTML><BODY><P style=\"background: url(a.png)\">a</P>"
                                  "<P style=\"background: url(b.png)\">b</P>"
                                  "<P style=\"background: url(b.png)\">b</P></BODY></HTML>"),
                   kPage);
    // Rewritten addresses are quoted inside url() and the quotes are written as &quot; inside the
    // style attribute.
    EXPECT_EQ(html, QStringLiteral(
                        "<HTML><BODY><P style=\"background: url(&quot;B.img/a.png&quot;)\">a</P>"
                        "<P style=\"background: url(&quot;http://site.test/b.png&quot;)\">b</P>"
                        "<P style=\"background: url(&quot;http://site.test/b.png&quot;)\">b</P>"
                        "</BODY></HTML>"));
    ASSERT_EQ(style.files().size(), 1);
    EXPECT_EQ(style.files().at(0).first, QStringLiteral("a.png"));
    // Asked once each.
    EXPECT_EQ(asked, (QStringList{"http://site.test/a.png 10", "http://site.test/b.png 30"}));
    EXPECT_TRUE(style.missing().contains(QStringLiteral("http://site.test/b.png")));
}

} // namespace
