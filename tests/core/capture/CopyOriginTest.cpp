/*
 * Checks CopyMayHold, which decides whether a resource may go into the copy of a page. A web page
 * may hold http, https and data resources but not file, ms-its, qrc, blob, ftp or empty addresses.
 * A page that is itself a local file may also hold web resources and files under its own folder
 * once ".." is resolved. It may not hold files above that folder, elsewhere, or in a sibling
 * folder whose name only starts the same.
 */
#include "core/capture/CopyOrigin.h"

#include <gtest/gtest.h>

using namespace keo;

namespace {

// Each row gives a page address, a resource address and whether the copy may hold that resource.
struct Cas
{
    const char* page;
    const char* resource;
    bool held;
};

TEST(CopyOriginTest, ACopyHoldsOnlyWhatAPageOfItsOriginMayLoad)
{
    const Cas cas[] = {
        {"http://site.test/page.html", "http://site.test/a.png", true},
        {"http://site.test/page.html", "https://autre.test/b.css", true},
        {"https://site.test/", "data:image/png;base64,iVBORw0KGgo=", true},
        {"http://site.test/page.html", "file:///etc/passwd", false},
        {"http://site.test/page.html", "FILE:///etc/hostname", false},
        {"https://site.test/page.html", "file://serveur/partage/x.png", false},
        {"http://site.test/page.html", "ms-its:/opt/keo/aide.chm::/index.htm", false},
        {"http://site.test/page.html", "qrc:/keo/web/page-resources.js", false},
        {"http://site.test/page.html", "blob:http://site.test/1234", false},
        {"http://site.test/page.html", "ftp://site.test/x.png", false},
        {"http://site.test/page.html", "", false},
        {"file:///home/anne/html/260305_100010.htm",
         "file:///home/anne/html/260305_100010.img/a.png", true},
        {"file:///home/anne/html/260305_100010.htm", "file:///home/anne/html/x/../b.png", true},
        {"file:///home/anne/html/260305_100010.htm", "file:///home/anne/html/../Users.txt", false},
        {"file:///home/anne/html/260305_100010.htm", "file:///etc/passwd", false},
        {"file:///home/anne/html/260305_100010.htm", "file:///home/anne/htmlautre/a.png", false},
        {"file:///home/anne/html/260305_100010.htm", "http://site.test/a.png", true},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(CopyMayHold(QUrl(QString::fromUtf8(c.page)), QUrl(QString::fromUtf8(c.resource))),
                  c.held)
            << c.page << " " << c.resource;
}

} // namespace
