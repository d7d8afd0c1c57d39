#include "NavigationFixture.h"
#include "PageDriver.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserWindow.h"
#include "platform/web/PageNotice.h"
#include "support/LocalWebServer.h"
#include "ui/capture/FormBar.h"
#include "ui/capture/FormDownloads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>

namespace keo::test {
namespace {

const QString kSiteUn = QStringLiteral("http://www.site-un.test/");
const QString kHostile = QStringLiteral("http://hostile.test/");

// A desktop whose menus know no application: what it would open is not the tests' business.
class DownloadsTest : public NavigationFixture
{
protected:
    void SetUp() override
    {
        // The kinds of files stay the system's.
        const QString kinds =
            QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                                   QStandardPaths::LocateDirectory);
        QDir().mkpath(m_desktop.filePath(QStringLiteral("kinds")));
        QFile::link(kinds, m_desktop.filePath(QStringLiteral("kinds/mime")));
        for (const char* name : kDesktopFolders) {
            m_saved.emplace_back(name, qgetenv(name));
            qputenv(name, QFile::encodeName(m_desktop.filePath(QString::fromLatin1(name))));
        }
        qputenv("XDG_DATA_DIRS",
                QFile::encodeName(m_desktop.filePath(QStringLiteral("XDG_DATA_DIRS")) + u':' +
                                  m_desktop.filePath(QStringLiteral("kinds"))));
        NavigationFixture::SetUp();
    }
    void TearDown() override
    {
        NavigationFixture::TearDown();
        for (const auto& [name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    QStringList downloaded() const
    {
        return QDir(downloadFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private:
    static constexpr const char* kDesktopFolders[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS",
                                                      "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
    QTemporaryDir m_desktop;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

TEST_F(DownloadsTest, AFileGoesToThePupilsFolderUnderANameThatReplacesNone)
{
    ASSERT_TRUE(QDir().mkpath(downloadFolder()));
    QFile kept(QDir(downloadFolder()).filePath("telechargement.bin"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("déjà là");
    kept.close();

    BrowserWindow* window = ouvreFenetre(kSiteUn);
    tapeAdresse(window, kSiteUn + QString::fromLatin1(LocalWebServer::kTelechargement).mid(1));
    ASSERT_TRUE(attends([&] { return bar->Telechargements() != nullptr; }));
    DownloadRow* ligne = bar->Telechargements()->row(0);
    ASSERT_TRUE(attends([&] { return ligne->BoutonOuvrir()->isEnabled(); }))
        << qPrintable(ligne->state());
    EXPECT_EQ(ligne->file(), "telechargement (1).bin");
    EXPECT_EQ(downloaded(), (QStringList{"telechargement (1).bin", "telechargement.bin"}));
    EXPECT_EQ(QFileInfo(ligne->Chemin()).size(), 4096);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("déjà là"));
    // Asked by the pupil: no question.
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // No application opens it: KEO says so instead of doing nothing.
    ligne->BoutonOuvrir()->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(
        dialogs.messages().back().text,
        QString::fromUtf8("Aucune application de cet ordinateur ne sait ouvrir le fichier "
                          "« telechargement (1).bin ».\r\nIl est enregistré dans le dossier ") +
            QDir::toNativeSeparators(downloadFolder()) + ".");
}

TEST_F(DownloadsTest, FilesAPageDownloadsOfItselfAreAskedAboutAndAFewAtMost)
{
    for (int i = 0; i < BrowserPage::kPageDownloads; ++i)
        dialogs.queueAnswer(DialogAnswer::Yes);
    BrowserWindow* window = ouvreFenetre(kHostile + "telechargements-caches.html");
    const int refused = 9 - BrowserPage::kPageDownloads;
    ASSERT_TRUE(attends([&] {
        return window->notice()->text() ==
               QString::fromUtf8("Cette page demande des téléchargements que vous n'avez pas "
                                 "demandés : KEO en a refusé %1.")
                   .arg(refused);
    })) << qPrintable(window->notice()->text());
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
        const QString original = QString::fromUtf8(file.readAll()).mid(11).chopped(1);
        ASSERT_EQ(safe.count(original), 1u) << qPrintable(original);
        EXPECT_EQ(name, safe.at(original));
        expected << QString::fromUtf8("Le site « hostile.test » veut enregistrer le fichier « %1 » "
                                      "sans que vous l'ayez demandé.\r\n\r\nVoulez-vous "
                                      "l'enregistrer dans votre dossier de téléchargements ?")
                        .arg(name);
    }
    asked.sort();
    expected.sort();
    EXPECT_EQ(asked, expected);
}

TEST_F(DownloadsTest, AFileThePupilRefusesIsNotSaved)
{
    BrowserWindow* window = ouvreFenetre(kHostile + "telechargements-caches.html");
    ASSERT_TRUE(attends([&] { return !window->notice()->text().isEmpty(); }));
    // Every question took its default answer.
    EXPECT_EQ(dialogs.messages().size(), BrowserPage::kPageDownloads);
    EXPECT_TRUE(downloaded().isEmpty());
    EXPECT_EQ(bar->Telechargements(), nullptr);
}

} // namespace
} // namespace keo::test
