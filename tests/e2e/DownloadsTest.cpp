/*
 * End-to-end tests of how downloads are saved, asked about and stopped, driven through the
 * navigation fixture's windows, bar and recorded dialogs. Each test opens pages from the local web
 * server and acts as the pupil would, by typing an address or clicking a link or button. It then
 * waits with attends until the bar's download list, the download folder, the page notice or the
 * dialog log reaches the expected state. The fixture builds a fresh IsolatedDesktop around the
 * navigation fixture's whole lifetime and adds two helpers: one starts the endless download, the
 * other lists the saved files.
 */
#include "IsolatedDesktop.h"
#include "NavigationFixture.h"
#include "PageDriver.h"
#include "core/base/DiskReserve.h"
#include "core/capture/TraceEvent.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserWindow.h"
#include "platform/web/PageNotice.h"
#include "support/E2eEnvironment.h"
#include "support/LocalWebServer.h"
#include "ui/capture/FormBar.h"
#include "ui/capture/FormDownloads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <map>
#include <optional>

namespace keo::test {
namespace {

const QString kSiteUn = QStringLiteral("http://www.site-un.test/");
// Host of the pages that download without the pupil asking, or without end.
const QString kHostile = QStringLiteral("http://hostile.test/");
// Free space from DiskReserve is divided by this to get the MiB unit that DiskReserveMiB holds.
constexpr qint64 kMiB = 1024 * 1024;

// A desktop whose menus know no application: what it would open is not the tests' business.
class DownloadsTest : public NavigationFixture
{
protected:
    void SetUp() override
    {
        // The desktop exists before the base fixture sets up, so everything the base starts runs
        // inside it.
        m_desktop.emplace();
        NavigationFixture::SetUp();
    }
    void TearDown() override
    {
        // This is the reverse of SetUp: the base is torn down while the desktop still exists.
        NavigationFixture::TearDown();
        m_desktop.reset();
    }

    // Opens the page of the endless download and clicks its link; its line in the list.
    DownloadRow* telechargeSansFin()
    {
        BrowserWindow* window = ouvreFenetre(kHostile + "telechargement-sans-fin.html");
        EXPECT_TRUE(clique(window, QStringLiteral("#sans-fin")));
        // EXPECT rather than ASSERT lets the method return; the null check below then yields
        // nullptr, which callers ASSERT on.
        EXPECT_TRUE(attends([&] { return bar->Telechargements() != nullptr; }));
        return bar->Telechargements() ? bar->Telechargements()->row(0) : nullptr;
    }

    // Lists the download folder's file names, hidden ones included, sorted by name; the list is
    // empty if the folder does not exist.
    QStringList downloaded() const
    {
        return QDir(downloadFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private:
    // The desktop is optional so that SetUp and TearDown decide exactly when it is built and
    // destroyed.
    std::optional<IsolatedDesktop> m_desktop;
};

// A telechargement.bin already exists, so the download must take the next free name,
// telechargement (1).bin, and leave the old file's bytes untouched.
TEST_F(DownloadsTest, AFileGoesToThePupilsFolderUnderANameThatReplacesNone)
{
    // The download folder may not exist yet; mkpath creates it so the pre-existing file can be
    // written.
    ASSERT_TRUE(QDir().mkpath(downloadFolder()));
    QFile kept(QDir(downloadFolder()).filePath("telechargement.bin"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("déjà là");
    kept.close();

    BrowserWindow* window = ouvreFenetre(kSiteUn);
    // mid(1) drops the first character of the server's download path before appending it to
    // kSiteUn, which already ends with a slash.
    tapeAdresse(window, kSiteUn + QString::fromLatin1(LocalWebServer::kTelechargement).mid(1));
    ASSERT_TRUE(attends([&] { return bar->Telechargements() != nullptr; }));
    DownloadRow* ligne = bar->Telechargements()->row(0);
    // The test takes the Ouvrir button's enabling as the end of the download; if it never enables,
    // the row's state text is printed.
    ASSERT_TRUE(attends([&] { return ligne->BoutonOuvrir()->isEnabled(); }))
        << qPrintable(ligne->state());
    EXPECT_EQ(ligne->file(), "telechargement (1).bin");
    // Sorted by name, the space after telechargement sorts before the dot, so the new name comes
    // first.
    EXPECT_EQ(downloaded(), (QStringList{"telechargement (1).bin", "telechargement.bin"}));
    // The saved file must have the 4096 bytes the local server sends.
    EXPECT_EQ(QFileInfo(ligne->Chemin()).size(), 4096);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("déjà là"));
    // Asked by the pupil: no question.
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // No application opens it: KEO says so instead of doing nothing.
    ligne->BoutonOuvrir()->click();
    // Exactly one message is expected, since the download itself raised none, as checked just
    // above.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(
        dialogs.messages().back().text,
        QString::fromUtf8("Aucune application de cet ordinateur ne sait ouvrir le fichier "
                          "« telechargement (1).bin ».\r\nIl est enregistré dans le dossier ") +
            QDir::toNativeSeparators(downloadFolder()) + ".");
}

TEST_F(DownloadsTest, FilesAPageDownloadsOfItselfAreAskedAboutAndAFewAtMost)
{
    // Queued answers are consumed in order, so each of the first kPageDownloads questions gets Yes
    // and every allowed download is saved.
    for (int i = 0; i < BrowserPage::kPageDownloads; ++i)
        dialogs.queueAnswer(DialogAnswer::Yes);
    BrowserWindow* window = ouvreFenetre(kHostile + "telechargements-caches.html");
    // The hidden-downloads page asks for nine files and only kPageDownloads are asked about; for
    // example, with a cap of 6 the notice reports 3 refused.
    const int refused = 9 - BrowserPage::kPageDownloads;
    ASSERT_TRUE(attends([&] {
        return window->notice()->text() ==
               QString::fromUtf8("Cette page demande des téléchargements que vous n'avez pas "
                                 "demandés : KEO en a refusé %1.")
                   .arg(refused);
    })) << qPrintable(window->notice()->text());
    // Both the bar's list and the folder must reach the cap before any names are checked.
    ASSERT_TRUE(attends([&] {
        return bar->Telechargements() &&
               bar->Telechargements()->count() == BrowserPage::kPageDownloads &&
               downloaded().size() == BrowserPage::kPageDownloads;
    }));

    // Each saved under a name that shows what it is, as the pupil was asked.
    const std::map<QString, QString> safe = {
        {QStringLiteral(".bashrc"), QStringLiteral("bashrc")},
        {QStringLiteral("CON"), QStringLiteral("_CON")},
        {QString::fromUtf8("ligne\r\ncoupée.txt"), QString::fromUtf8("ligne_coupée.txt")},
        {QString::fromUtf8("facture\u202Etxt.exe"), QStringLiteral("facturetxt.exe")},
        {QStringLiteral("../../.profile"), QStringLiteral("_.._.profile")},
        {QStringLiteral("aux.pdf"), QStringLiteral("_aux.pdf")},
        {QString::fromUtf8("image\u2066.png"), QStringLiteral("image.png")},
        {QStringLiteral("a:b?c.txt"), QStringLiteral("a_b_c.txt")},
        {QString::fromUtf8(" . caché"), QString::fromUtf8("caché")},
    };
    // Every question must be a Yes/No titled Téléchargement with No as the default, so simply
    // pressing Enter refuses.
    QStringList asked;
    for (const MessageBox& box : dialogs.messages()) {
        EXPECT_EQ(box.title, QString::fromUtf8("Téléchargement"));
        EXPECT_EQ(box.buttons, DialogButtons::YesNo);
        EXPECT_EQ(box.defaultAnswer, DialogAnswer::No);
        asked << box.text;
    }
    QStringList expected;
    for (const QString& name : downloaded()) {
        QFile file(QDir(downloadFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Each served file's content wraps its original name: mid(11) skips an 11-character prefix
        // and chopped(1) drops the last character, leaving the name the page asked for.
        const QString original = QString::fromUtf8(file.readAll()).mid(11).chopped(1);
        // The recovered name must be one of the map's keys, and the file on disk must carry that
        // key's mapped value.
        ASSERT_EQ(safe.count(original), 1u) << qPrintable(original);
        EXPECT_EQ(name, safe.at(original));
        expected << QString::fromUtf8("Le site « hostile.test » veut enregistrer le fichier « %1 » "
                                      "sans que vous l'ayez demandé.\r\n\r\nVoulez-vous "
                                      "l'enregistrer dans votre dossier de téléchargements ?")
                        .arg(name);
    }
    // Questions come in download order while the folder lists names sorted, so both lists are
    // sorted before they are compared.
    asked.sort();
    expected.sort();
    EXPECT_EQ(asked, expected);
}

TEST_F(DownloadsTest, AFileThePupilRefusesIsNotSaved)
{
    // No answers are queued here, so every question falls to its default No.
    BrowserWindow* window = ouvreFenetre(kHostile + "telechargements-caches.html");
    // The notice appearing shows that the page's requests have all been handled.
    ASSERT_TRUE(attends([&] { return !window->notice()->text().isEmpty(); }));
    // Every question took its default answer.
    EXPECT_EQ(dialogs.messages().size(), BrowserPage::kPageDownloads);
    EXPECT_TRUE(downloaded().isEmpty());
    // Nothing was saved, so the bar never created its download list.
    EXPECT_EQ(bar->Telechargements(), nullptr);
}

TEST_F(DownloadsTest, AnEndlessDownloadStopsAtTheDisksReserveAndSaysSo)
{
    // A reserve that leaves the download some 64 MiB of the disk.
    const qint64 free = DiskReserve::systemFreeSpace(usersFolder.path());
    // At least 128 MiB must be free so the reserve stays positive; for example, 10000 MiB free
    // gives a reserve of 9936 MiB.
    ASSERT_GT(free, 128 * kMiB);
    app.settings.DiskReserveMiB = int(free / kMiB) - 64;
    DownloadRow* ligne = telechargeSansFin();
    ASSERT_NE(ligne, nullptr);
    const QString arrete = QString::fromUtf8("Téléchargement arrêté : il ne reste plus assez de "
                                             "place sur le disque (KEO y garde toujours %1 Mo "
                                             "libres).")
                               .arg(app.settings.DiskReserveMiB);
    // The wait allows up to two minutes, since roughly 64 MiB must be written before the stop.
    ASSERT_TRUE(attends([&] { return ligne->state() == arrete; }, 120000))
        << qPrintable(ligne->state());
    EXPECT_FALSE(ligne->BoutonAnnuler()->isEnabled());
    // The server's endless responses must all be closed, not merely left unread.
    EXPECT_TRUE(attends([] { return webServer().telechargementsSansFinOuverts() == 0; }));
    // The partial file does not remain on disk.
    EXPECT_FALSE(QFileInfo::exists(ligne->Chemin()));
}

TEST_F(DownloadsTest, ADownloadShowsHowFarItIsAndAnnulerStopsIt)
{
    DownloadRow* ligne = telechargeSansFin();
    ASSERT_NE(ligne, nullptr);
    EXPECT_EQ(ligne->file(), "sans-fin.bin");
    const QString enCours = QString::fromUtf8("En cours : ");
    // Progress text must start with En cours : and give a size in Mo and the destination folder.
    ASSERT_TRUE(attends([&] {
        return ligne->state().startsWith(enCours) &&
               ligne->state().contains(" Mo, vers le dossier ");
    })) << qPrintable(ligne->state());
    ASSERT_TRUE(ligne->BoutonAnnuler()->isEnabled());
    EXPECT_EQ(ligne->BoutonAnnuler()->text(), "Annuler");

    ligne->BoutonAnnuler()->click();
    ASSERT_TRUE(attends([&] {
        return ligne->state() == QString::fromUtf8("Téléchargement annulé.");
    })) << qPrintable(ligne->state());
    EXPECT_FALSE(ligne->BoutonAnnuler()->isEnabled());
    EXPECT_TRUE(attends([] { return webServer().telechargementsSansFinOuverts() == 0; }));
    // After cancelling, as after the reserve stop, no partial file remains.
    EXPECT_FALSE(QFileInfo::exists(ligne->Chemin()));
}

TEST_F(DownloadsTest, PagesAreNoLongerCopiedWhenTheDiskIsDownToItsReserveAndThePupilIsToldOnce)
{
    // More than the disk holds.
    app.settings.DiskReserveMiB =
        int(DiskReserve::systemFreeSpace(usersFolder.path()) / kMiB) + 1024;
    BrowserWindow* window = ouvreFenetre(kSiteUn);
    ASSERT_TRUE(attends([&] { return !dialogs.messages().isEmpty(); }));
    // Counts the page-load trace lines before the second navigation, so its load can be detected.
    const auto loads = trace(TraceCode::FCharg).size();
    tapeAdresse(window, kSiteUn + "page2.html");
    ASSERT_TRUE(attends([&] {
        return trace(TraceCode::FCharg).size() > loads &&
               window->windowTitle() == QString::fromUtf8("Site un - deuxième page");
    }));
    // This half-second wait never ends early; it gives a second warning time to appear before the
    // count.
    attends([] { return false; }, 500);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().front().text,
              QString::fromUtf8("Le disque est presque plein : KEO ne copie plus les pages que "
                                "vous visitez (il y garde toujours %1 Mo libres).\r\nPrévenez "
                                "votre professeur.")
                  .arg(app.settings.DiskReserveMiB));
    // Neither page left an .htm copy.
    EXPECT_TRUE(QDir(htmlFolder()).entryList({"*.htm"}, QDir::Files).isEmpty());
}

} // namespace
} // namespace keo::test
