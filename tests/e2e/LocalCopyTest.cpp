/*
 * Tests the local copies saved of visited pages. It covers their text and encoding, their images
 * kept in a folder named after the copy with ".img" appended, and offline replay from another
 * folder. It also covers frameset copies and their frames' names, a single copy for an address
 * seen twice, and copies saved while the pupil moves on at once. Finally, it checks that disabling
 * page saving or entering administrator mode leaves nothing copied or traced. Small helpers read a
 * file's bytes (empty if it cannot be opened), decode them from Windows-1252, and list a folder's
 * files by name.
 */
#include "core/capture/LocalCopy.h"

#include "NavigationFixture.h"
#include "PageDriver.h"
#include "core/base/Windows1252.h"
#include "core/capture/TraceEvent.h"
#include "core/shell/ProgramServices.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserWindow.h"
#include "platform/web/OfflineState.h"
#include "ui/capture/FormBar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <utility>

namespace keo::test {
namespace {

const QString kSiteUn = QStringLiteral("http://www.site-un.test/");
const QString kSiteDeux = QStringLiteral("http://www.site-deux.test/");

QByteArray contenu(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString texte(const QString& path)
{
    return decodeWindows1252(contenu(path));
}

QStringList fichiers(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

using LocalCopyTest = NavigationFixture;

TEST_F(LocalCopyTest, APageIsSavedWithItsImagesAndOpensFromAnotherFolderOffline)
{
    ouvreFenetre(kSiteUn);
    const QString path = attendCopie(kSiteUn);
    ASSERT_FALSE(path.isEmpty());
    // img is the folder name as the copy writes it, relative to the copy's own folder.
    const QString base = CopyBase(path);
    const QString img = QFileInfo(base).fileName() + QStringLiteral(".img");

    const QString copy = texte(path);
    // A copy starts with an "<!URL=address>" line, then HTML in capitals with CRLF line ends.
    EXPECT_TRUE(copy.startsWith("<!URL=" + kSiteUn + ">\r\n<HTML>")) << qPrintable(copy.left(80));
    EXPECT_TRUE(copy.endsWith("</HTML>\r\n"));
    EXPECT_TRUE(copy.contains("<HEAD>\r\n<SCRIPT language=\"JavaScript\">\r\n"
                              "function VromErrorHandler(message, url, line)\r\n{return true;}\r\n"
                              "window.onerror = VromErrorHandler;\r\n</SCRIPT>\r\n"));
    EXPECT_TRUE(copy.contains("<IMG src=\"" + img + "/a.png\""));
    EXPECT_TRUE(copy.contains("<IMG src=\"" + img + "/b.gif\""));
    EXPECT_TRUE(copy.contains("background=\"" + img + "/fond.png\""));
    EXPECT_TRUE(copy.contains("<A href=\"" + kSiteUn + "page2.html\">"));
    EXPECT_TRUE(copy.contains("<A href=\"http://www.site-deux.test/\">"));
    // No reference to a local file path may remain in the copy.
    EXPECT_FALSE(copy.contains("file://"));
    const QStringList images = fichiers(base + ".img");
    for (const char* name : {"a.png", "b.gif", "fond.png"})
        EXPECT_TRUE(images.contains(QLatin1String(name)))
            << name << " in " << qPrintable(images.join(' '));

    // Elsewhere, with the network cut, the copy still shows its images.
    QTemporaryDir elsewhere;
    // The copy and its image folder are moved to a fresh folder, so the relative ".img" paths must
    // resolve on their own.
    QFile::copy(path, elsewhere.filePath("copie.htm"));
    QDir().mkpath(elsewhere.filePath(img));
    for (const QString& name : images)
        QFile::copy(base + ".img/" + name, elsewhere.filePath(img + u'/' + name));
    SetGlobalOffline(true);
    BrowserWindow replay;
    replay.navigate(QUrl::fromLocalFile(elsewhere.filePath("copie.htm")).toString());
    // Two images are expected, a.png and b.gif; fond.png is a background attribute, which
    // document.images does not count.
    ASSERT_TRUE(attends([&] {
        return evalue(&replay, "document.readyState").toString() == "complete" &&
               evalue(&replay, "document.images.length").toInt() == 2;
    }));
    // Every image must be decoded, not merely present, with the network cut.
    EXPECT_TRUE(attends([&] {
        return evalue(&replay, "Array.from(document.images).every(function(i){return "
                               "i.complete && i.naturalWidth > 0;})")
            .toBool();
    }));
}

TEST_F(LocalCopyTest, AUtf8PageIsSavedInTheWindowsCodePageDeclaredIso88591)
{
    ouvreFenetre(kSiteDeux + "utf8.html");
    const QString path = attendCopie(kSiteDeux + "utf8.html");
    ASSERT_FALSE(path.isEmpty());
    const QByteArray bytes = contenu(path);
    EXPECT_TRUE(bytes.contains("content=\"text/html; charset=ISO-8859-1\""))
        << bytes.left(400).constData();
    // The accented text is stored as single bytes of the Windows code page, not as UTF-8
    // sequences.
    EXPECT_TRUE(bytes.contains("Un \xe9t\xe9 \xe0 la mer"));
    EXPECT_FALSE(bytes.contains("charset=utf-8"));
    EXPECT_FALSE(bytes.contains("UTF-8"));
}

TEST_F(LocalCopyTest, AFramesetLoadsItsFramesCopiesAndLosesItsScripts)
{
    BrowserWindow* window = ouvreFenetre(kSiteDeux + "cadres.html");
    const QString frameset = attendCopie(kSiteDeux + "cadres.html");
    const QString gauche = attendCopie(kSiteDeux + "gauche.html");
    const QString droite = attendCopie(kSiteDeux + "droite.html");
    ASSERT_FALSE(frameset.isEmpty());
    ASSERT_FALSE(gauche.isEmpty()) << qPrintable(histoLines().join('\n')) << "\n"
                                   << qPrintable(fichiers(htmlFolder()).join(' '));
    ASSERT_FALSE(droite.isEmpty());

    // The frames are named after the frameset's stamp, a point and a counter.
    const QString stamp = QFileInfo(CopyBase(frameset)).fileName();
    const QString nomGauche = QFileInfo(gauche).fileName();
    const QString nomDroite = QFileInfo(droite).fileName();
    const QStringList noms{nomGauche, nomDroite};
    EXPECT_TRUE(noms.contains(stamp + ".1.htm") && noms.contains(stamp + ".2.htm"))
        << qPrintable(noms.join(' ')) << " " << qPrintable(stamp);

    const QString copy = texte(frameset);
    EXPECT_TRUE(copy.contains("<FRAME name=\"gauche\" src=\"" + nomGauche + "\">"))
        << qPrintable(copy);
    EXPECT_TRUE(copy.contains("<FRAME name=\"droite\" src=\"" + nomDroite + "\">"));
    // Even the error handler injected into plain pages is absent from the frameset copy.
    EXPECT_FALSE(copy.contains("<SCRIPT"));
    // The left frame keeps its own image beside its copy.
    EXPECT_TRUE(
        texte(gauche).contains("src=\"" + QFileInfo(CopyBase(gauche)).fileName() + ".img/c.png\""));
    EXPECT_TRUE(QFileInfo::exists(CopyBase(gauche) + ".img/c.png"));

    // A link of the left frame into the right one.
    // The engine takes a moment before a fresh frame receives the pointer's button: the
    // click is made again, as a pupil would, until the frame follows it.
    auto suivi = [&] { return trace(TraceCode::DNav).back().contenu.endsWith("droite2.html"); };
    // At most five tries, each waiting 500 ms, clicking the link in frame "gauche", then waiting
    // up to 2 s for the DNav line.
    for (int essai = 0; essai < 5 && !suivi(); ++essai) {
        attends([] { return false; }, 500);
        ASSERT_TRUE(clique(window, "a[target='droite']", "gauche"));
        attends(suivi, 2000);
    }
    ASSERT_TRUE(suivi()) << testing::PrintToString(trace());
    EXPECT_EQ(
        trace(TraceCode::DNav).back(),
        (LigneTrace{10, 1,
                    "origine : page courante;vers cadre : droite;" + kSiteDeux + "droite2.html"}));
    EXPECT_FALSE(attendCopie(kSiteDeux + "droite2.html").isEmpty());
}

TEST_F(LocalCopyTest, AnAddressSeenTwiceInASessionHasOneCopy)
{
    BrowserWindow* window = ouvreFenetre(kSiteUn + "page2.html");
    const QString path = attendCopie(kSiteUn + "page2.html");
    ASSERT_FALSE(path.isEmpty());
    const QByteArray first = contenu(path);
    // FCharg lines are counted before the reload, so the wait below sees the reload's own line.
    const int before = int(trace(TraceCode::FCharg).size());
    window->page()->triggerAction(QWebEnginePage::Reload);
    ASSERT_TRUE(attends([&] { return int(trace(TraceCode::FCharg).size()) > before; }));
    // One more second leaves room for a second copy, if one were made.
    attends([] { return false; }, 1000);
    // The address still maps to the first copy's file name, and that file's bytes are unchanged.
    EXPECT_EQ(copie(kSiteUn + "page2.html"), QFileInfo(path).fileName());
    EXPECT_EQ(contenu(path), first);
    const QStringList copies = fichiers(htmlFolder()).filter(".htm");
    // Only one .htm file exists for the two visits.
    EXPECT_EQ(copies.size(), 1) << qPrintable(copies.join(' '));
}

TEST_F(LocalCopyTest, APageLeftAsSoonAsItIsLoadedStillHasItsCopy)
{
    BrowserWindow* window = ouvreFenetre(kSiteUn);
    ASSERT_FALSE(attendCopie(kSiteUn).isEmpty());
    // The next page is asked for the moment this one has loaded, while its copy is saved.
    bool asked = false;
    // Only the first download completion after this point, the utf8 page's, triggers the next
    // navigation. singleShot(0) runs it on the next event-loop turn, right as that page's copy is
    // being saved.
    QObject::connect(window->page(), &BrowserPage::downloadComplete, window, [&] {
        if (!std::exchange(asked, true))
            QTimer::singleShot(0, window, [window] { window->navigate(kSiteUn + "page2.html"); });
    });
    tapeAdresse(window, kSiteDeux + "utf8.html");
    const QString utf8 = attendCopie(kSiteDeux + "utf8.html");
    const QString page2 = attendCopie(kSiteUn + "page2.html");
    ASSERT_FALSE(utf8.isEmpty()) << qPrintable(fichiers(htmlFolder()).join(' '));
    ASSERT_FALSE(page2.isEmpty()) << testing::PrintToString(trace())
                                  << qPrintable(histoLines().join('\n'));
    // Each copy holds its own page.
    EXPECT_TRUE(texte(utf8).startsWith("<!URL=" + kSiteDeux + "utf8.html>"));
    EXPECT_TRUE(texte(page2).startsWith("<!URL=" + kSiteUn + "page2.html>"));
    // A navigation started by navigate() rather than by a click is traced as "origine : inconnue".
    EXPECT_EQ(trace(TraceCode::DNav).back(),
              (LigneTrace{10, 1, "origine : inconnue;vers cadre : - ;" + kSiteUn + "page2.html"}));
}

TEST_F(LocalCopyTest, WithoutPageSavingNothingIsCopiedNorPosted)
{
    app.settings.SavePage = false;
    ouvreFenetre(kSiteUn);
    // Leaves time for any copy or post to happen before checking that none did.
    attends([] { return false; }, 1500);
    EXPECT_TRUE(fichiers(htmlFolder()).filter(".htm").isEmpty());
    // No PostTrace line either, with page saving off.
    EXPECT_TRUE(trace(TraceCode::PostTrace).empty());
}

TEST_F(LocalCopyTest, InAdministratorModeNothingIsTracedNorCopied)
{
    app.session.AdminMode = true;
    const auto before = trace();
    openBar();
    // The Trace button still exists in administrator mode, but nothing is written to the trace.
    EXPECT_NE(bar->button(QStringLiteral("Trace")), nullptr);
    bar->CreateAndLaunchIESink(kSiteUn, false);
    BrowserWindow* window = fenetre(1);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(attends([&] { return window->windowTitle() == "Site un - accueil"; }));
    attends([] { return false; }, 1500);
    // The trace is identical to what it held before the bar opened.
    EXPECT_EQ(trace(), before);
    EXPECT_TRUE(fichiers(htmlFolder()).filter(".htm").isEmpty());
}

} // namespace
} // namespace keo::test
