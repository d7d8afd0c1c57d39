#include "NavigationFixture.h"
#include "PageDriver.h"
#include "core/base/Windows1252.h"
#include "core/capture/LocalCopy.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserWindow.h"
#include "platform/web/OfflineState.h"
#include "ui/capture/FormBar.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QWebEngineView>
#include <cstdlib>
#include <iostream>

namespace keo::test {
namespace {

const QString kSite = QStringLiteral("http://www.site-style.test/");
const QString kSiteFolder = QStringLiteral(KEO_TEST_DATA_DIR "/sites/www.site-style.test");

QByteArray contenu(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files of the fixture site that its pages' style names.
QStringList fichiersDeStyle()
{
    QStringList files;
    for (const char* dossier : {"css", "img", "polices"}) {
        QDirIterator it(kSiteFolder + u'/' + QLatin1String(dossier), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!file.endsWith(QLatin1String(".txt")))
                files.append(QDir(kSiteFolder).relativeFilePath(file));
        }
    }
    return files;
}

bool chargee(BrowserWindow* window)
{
    return evalueMondeKeo(window, "document.readyState").toString() == "complete" &&
           evalueMondeKeo(window, "document.fonts.status").toString() == "loaded" &&
           // A face the page uses is asked for once its text is laid out.
           evalueMondeKeo(window, "Array.from(document.fonts).every(function(f){"
                                  "return f.status == 'loaded' || f.status == 'error';})")
               .toBool() &&
           evalueMondeKeo(window, "Array.from(document.images).every(function(i){"
                                  "return i.complete;})")
               .toBool();
}

QImage rendu(BrowserWindow* window)
{
    // The engine paints a moment after the page says it is ready.
    attends([] { return false; }, 800);
    return window->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The share of the pixels of two same-sized images that differ by more than `tolerance` on a
// channel; 1 when the sizes differ.
double partDifferente(const QImage& a, const QImage& b, int tolerance = 24)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 differents = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qRed(la[x]) - qRed(lb[x])) > tolerance ||
                std::abs(qGreen(la[x]) - qGreen(lb[x])) > tolerance ||
                std::abs(qBlue(la[x]) - qBlue(lb[x])) > tolerance)
                ++differents;
    }
    return double(differents) / (double(a.width()) * a.height());
}

class StyleCopyTest : public NavigationFixture
{
protected:
    // Shows the copy as the history viewer replays it: in the bar's current window, offline.
    BrowserWindow* rejoue(const QString& path)
    {
        SetGlobalOffline(true);
        bar->OuvrirURLExplorer(path);
        BrowserWindow* window = nullptr;
        EXPECT_TRUE(attends([&] {
            for (int n = 1; n <= bar->WindowCounter() && !window; ++n)
                if (fenetre(n) && fenetre(n)->page()->url() == QUrl::fromLocalFile(path))
                    window = fenetre(n);
            return window && chargee(window);
        })) << qPrintable(path);
        return window;
    }
};

TEST_F(StyleCopyTest, ImportedSheetsAndTheFilesTheyNameAreSavedAndLedTo)
{
    BrowserWindow* window = ouvreFenetre(kSite);
    ASSERT_TRUE(attends([&] { return chargee(window); }));
    EXPECT_EQ(evalueMondeKeo(window, "document.querySelectorAll('p.ajoute').length").toInt(), 1);
    const QString path = attendCopie(kSite);
    ASSERT_FALSE(path.isEmpty());
    const QString base = CopyBase(path);
    const QString img = QFileInfo(base).fileName() + QStringLiteral(".img");

    // Every sheet, image and font of the site's style is in the copy's folder.
    QStringList saved = QDir(base + ".img").entryList(QDir::Files);
    QList<QByteArray> savedBytes;
    for (const QString& name : saved)
        savedBytes.append(contenu(base + ".img/" + name));
    for (const QString& file : fichiersDeStyle()) {
        const QByteArray bytes = contenu(kSiteFolder + u'/' + file);
        if (file.endsWith(QLatin1String(".css")))
            EXPECT_TRUE(saved.contains(QFileInfo(file).fileName()))
                << qPrintable(file) << " in " << qPrintable(saved.join(' '));
        else
            EXPECT_TRUE(savedBytes.contains(bytes))
                << qPrintable(file) << " in " << qPrintable(saved.join(' '));
    }
    // The sheets lead to files beside them, never to the web.
    for (const QString& name : saved) {
        if (!name.endsWith(QLatin1String(".css")))
            continue;
        const QByteArray sheet = contenu(base + ".img/" + name);
        EXPECT_FALSE(sheet.contains("http:")) << qPrintable(name) << "\n" << sheet.constData();
        EXPECT_FALSE(sheet.contains("../")) << qPrintable(name) << "\n" << sheet.constData();
        for (const QByteArray& reference : {QByteArray("url(\"")}) {
            for (qsizetype at = sheet.indexOf(reference); at >= 0;
                 at = sheet.indexOf(reference, at + 1)) {
                const qsizetype end = sheet.indexOf('"', at + reference.size());
                const QString target = QString::fromLatin1(
                    sheet.mid(at + reference.size(), end - at - reference.size()));
                EXPECT_TRUE(saved.contains(target.section(u'#', 0, 0)))
                    << qPrintable(name) << " names " << qPrintable(target);
            }
        }
    }

    // The page itself: its document type right after the address, its inline style led to
    // the folder, no address of the site left but the links.
    const QString copy = decodeWindows1252(contenu(path));
    EXPECT_TRUE(copy.startsWith("<!URL=" + kSite + ">\r\n<!DOCTYPE html>\r\n<HTML"))
        << qPrintable(copy.left(120));
    EXPECT_TRUE(copy.contains("list-style-image: url(\"" + img + "/puce.png\")"))
        << qPrintable(copy);
    EXPECT_TRUE(copy.contains(QRegularExpression("style=\"background-image: url\\(&quot;" +
                                                 QRegularExpression::escape(img) +
                                                 "/bandeau[_0-9]*\\.png&quot;\\)")))
        << qPrintable(copy);
    EXPECT_TRUE(copy.contains("href=\"" + img + "/principal.css\"")) << qPrintable(copy);
    EXPECT_EQ(copy.count(kSite), 2) << qPrintable(copy); // the address line and the link
    // The script that built part of the page is kept.
    EXPECT_TRUE(copy.contains("ajout.className = \"ajoute\";"));

    // Replayed, the copy keeps its look and shows what the script built, once.
    BrowserWindow* replay = rejoue(path);
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(evalueMondeKeo(replay, "document.querySelectorAll('p.ajoute').length").toInt(), 1);
    EXPECT_TRUE(evalueMondeKeo(replay, "Array.from(document.fonts).some(function(f){"
                                       "return f.family.indexOf('Lettres') >= 0 && "
                                       "f.status == 'loaded';})")
                    .toBool());
    EXPECT_EQ(evalueMondeKeo(replay, "document.compatMode").toString(), "CSS1Compat");
    EXPECT_EQ(evalueMondeKeo(replay, "getComputedStyle(document.querySelector('.cadre'))"
                                     ".borderTopColor")
                  .toString(),
              "rgb(170, 102, 0)");
}

TEST_F(StyleCopyTest, APageWithoutADocumentTypeKeepsNone)
{
    BrowserWindow* window = ouvreFenetre(kSite + "sans-doctype.html");
    const QString path = attendCopie(kSite + "sans-doctype.html");
    ASSERT_FALSE(path.isEmpty());
    const QString copy = decodeWindows1252(contenu(path));
    EXPECT_TRUE(copy.startsWith("<!URL=" + kSite + "sans-doctype.html>\r\n<HTML>"))
        << qPrintable(copy.left(120));
    EXPECT_FALSE(copy.contains("<!DOCTYPE", Qt::CaseInsensitive)) << qPrintable(copy);
    BrowserWindow* replay = rejoue(path);
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay, window);
    EXPECT_EQ(evalueMondeKeo(replay, "document.compatMode").toString(), "BackCompat");
}

// The fidelity of the copies, measured: each fixture page rendered live and its copy
// rendered offline, in views of the same size, compared pixel by pixel.
TEST_F(StyleCopyTest, CopiesLookLikeTheirPages)
{
    for (const QString& page : {kSite, kSite + "sans-doctype.html"}) {
        BrowserWindow* window = ouvreFenetre(page);
        ASSERT_NE(window, nullptr);
        // The page as it looks, in a window of the same size that saves nothing.
        QImage live;
        {
            BrowserWindow seule;
            seule.resize(window->size());
            seule.show();
            seule.navigate(page);
            ASSERT_TRUE(
                attends([&] { return seule.page()->url() == QUrl(page) && chargee(&seule); }));
            live = rendu(&seule);
        }
        // A view that painted nothing would match anything.
        QSet<QRgb> couleurs;
        for (int y = 0; y < live.height(); y += 3)
            for (int x = 0; x < live.width(); x += 3)
                couleurs.insert(live.pixel(x, y));
        ASSERT_GT(couleurs.size(), 20) << qPrintable(page);
        const QString path = attendCopie(page);
        ASSERT_FALSE(path.isEmpty());
        BrowserWindow* replay = rejoue(path);
        ASSERT_NE(replay, nullptr);
        const QImage copy = rendu(replay);
        ASSERT_EQ(copy.size(), live.size()) << qPrintable(page);
        const double part = partDifferente(live, copy);
        // Where to look at the two renderings when they differ.
        const QString dossier = qEnvironmentVariable("KEO_FIDELITY_DIR");
        if (!dossier.isEmpty()) {
            const QString nom = QFileInfo(CopyBase(path)).fileName();
            live.save(dossier + u'/' + nom + QStringLiteral("-page.png"));
            copy.save(dossier + u'/' + nom + QStringLiteral("-copie.png"));
        }
        std::cout << "[ fidelity ] " << qPrintable(page) << ": "
                  << QString::number(part * 100, 'f', 3).toStdString()
                  << " % of the pixels differ (" << live.width() << "x" << live.height() << ")\n";
        RecordProperty(("differing_pixels_percent " + page).toStdString(),
                       QString::number(part * 100, 'f', 3).toStdString());
        EXPECT_LT(part, 0.01) << qPrintable(page);
        SetGlobalOffline(false);
    }
}

} // namespace
} // namespace keo::test
