/*
 * Tests the history file and its list files. ReadFromFile loads quoted CSV lines of kinds O, M and
 * S after a two-line header, and WriteLineToFile appends one line by position. The marks and
 * deletions lists are read and written as one quoted field. Errors go to the scripted dialogs,
 * which texts checks. A missing, too short or truncated file fires NewHistoFromFile, counted by
 * the fixture, and bad input keeps the lines read before the fault. The last tests go through
 * User, which saves each added line and the lists, and reads the former history from its backup.
 */
#include "core/history/HistoFile.h"

#include "HangGuard.h"
#include "TestProgram.h"
#include "core/history/Histo.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using namespace keo;
using namespace keo::test;

namespace {

// Path of a file in the test data's histo folder, fixed at build time by KEO_TEST_DATA_DIR.
QString fixture(const QString& name)
{
    return QStringLiteral(KEO_TEST_DATA_DIR "/histo/") + name;
}

// Whole content of a file, or empty bytes when it cannot be opened, so a missing file compares as
// empty.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Message shown when a file falls out of step with the current layout, as in the bad-file cases
// below.
const QString kPreviousVersion =
    QStringLiteral("Le fichier HISTORIQUE correspond à\r\nune version précédente.\r\n\r\n"
                   "Ce fichier doit être recréé à partir des TRACES.");

// Message shown with NewHistoFromFile when a new history is started for path.
QString creation(const QString& path)
{
    return QStringLiteral("Création de l'historique : ") + path;
}

// Message texts in order. Every box must have only an Ok button and the application title.
QStringList texts(const ScriptedDialogs& dialogs)
{
    QStringList out;
    for (const MessageBox& box : dialogs.messages()) {
        EXPECT_EQ(box.buttons, DialogButtons::Ok);
        EXPECT_EQ(box.title, kApplicationTitle);
        out << box.text;
    }
    return out;
}

class HistoFileTest : public ::testing::Test, public TestProgram
{
protected:
    // The users folder must exist for the user tests, and every NewHistoFromFile of the fixture's
    // histo raises newHisto.
    HistoFileTest()
    {
        app.settings.UsersFolder = folder.file("Users");
        QDir().mkpath(app.settings.UsersFolder);
        QObject::connect(&histo, &Histo::NewHistoFromFile, [this] { ++newHisto; });
    }

    // A user of the given name saving under the users folder, with nothing yet read or created.
    std::unique_ptr<User> openUser(const QString& name)
    {
        auto user = std::make_unique<User>(app.users);
        user->Name = name;
        user->setSavePath(app.settings.UsersFolder + u'/' + name);
        return user;
    }

    // Members are built after the TestProgram base, so app and its dialogs exist when this history
    // is constructed.
    Histo histo{app.errors, app.dialogs, app.program.path()};
    int newHisto = 0;
};

} // namespace

TEST_F(HistoFileTest, ReadsEveryKindOfLine)
{
    // The fixture holds ten lines of all three kinds, with two session lines, the second at
    // position 8.
    histo.ReadFromFile(fixture("anne_Histo.csv"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    ASSERT_EQ(histo.Count(), 10);

    const auto& session = std::get<RequeteSession>(histo.Item(8));
    EXPECT_EQ(session.Ident, QStringLiteral("8"));
    EXPECT_EQ(session.Session, QStringLiteral("OSess"));
    EXPECT_EQ(session.Jour, QStringLiteral("06/03/2026"));
    EXPECT_EQ(session.Heure, QStringLiteral("14:00:00"));

    // Fields are kept as read: the URL stays encoded while the equation is plain text.
    const auto& moteur = std::get<RequeteMoteur>(histo.Item(2));
    EXPECT_EQ(moteur.NomMoteur, QStringLiteral("Google"));
    EXPECT_EQ(moteur.TypeRech, QStringLiteral("Simple"));
    EXPECT_EQ(moteur.EqRech, QStringLiteral("volcans d'Auvergne, lave"));
    EXPECT_EQ(moteur.Autre, QString());
    EXPECT_EQ(moteur.URL,
              QStringLiteral("https://www.google.fr/search?q=volcans+d%27Auvergne%2C+lave"));
    EXPECT_EQ(moteur.Jour, QStringLiteral("05/03/2026"));
    EXPECT_EQ(moteur.Heure, QStringLiteral("09:07:10"));
    EXPECT_EQ(moteur.FichierHTMLLocal, QStringLiteral("260305_090710.htm"));
    EXPECT_EQ(moteur.Paquet, QStringLiteral("1"));
    EXPECT_EQ(std::get<RequeteMoteur>(histo.Item(9)).Theme, QStringLiteral("Géographie"));
    EXPECT_EQ(std::get<RequeteMoteur>(histo.Item(9)).TypeRech, QStringLiteral("Thématique"));

    const auto& site = std::get<RequeteSite>(histo.Item(5));
    EXPECT_EQ(site.Ident, QStringLiteral("5"));
    EXPECT_EQ(site.Site, QStringLiteral("www.volcans-auvergne.fr"));
    EXPECT_EQ(site.Reste, QStringLiteral("/menu.htm"));
    EXPECT_EQ(site.Cadre, QStringLiteral("vers cadre : menu"));
    EXPECT_EQ(site.URL, QStringLiteral("http://www.volcans-auvergne.fr/menu.htm"));
    EXPECT_EQ(site.Jour, QStringLiteral("05/03/2026"));
    EXPECT_EQ(site.Heure, QStringLiteral("09:09:40"));
    EXPECT_EQ(site.FichierHTMLLocal, QStringLiteral("260305_090940.1.htm"));
    // The backslashes and accents of a local path read back unchanged.
    EXPECT_EQ(std::get<RequeteSite>(histo.Item(7)).Reste,
              QStringLiteral("\\Mes documents\\exposé volcans.htm"));

    // RequetesSessionsColl points at the session lines held in the history itself, not at copies.
    ASSERT_EQ(histo.RequetesSessionsColl.size(), 2u);
    EXPECT_EQ(histo.RequetesSessionsColl[1]->Ident, QStringLiteral("8"));
    EXPECT_EQ(histo.RequetesSessionsColl[1].get(), &std::get<RequeteSession>(histo.Item(8)));
}

TEST_F(HistoFileTest, WritingEveryLineBackGivesTheSameFile)
{
    const QString copy = folder.file("copy_Histo.csv");
    histo.ReadFromFile(fixture("anne_Histo.csv"));
    // WriteLineToFile appends lines only, so the header is written by hand first.
    QFile header(copy);
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    header.write("version 4.3\r\nanne\r\n");
    header.close();

    // Positions are 1-based. Writing each line in turn must rebuild the fixture byte for byte.
    for (int position = 1; position <= histo.Count(); ++position)
        histo.WriteLineToFile(copy, position);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(bytesOf(copy), bytesOf(fixture("anne_Histo.csv")));
}

TEST_F(HistoFileTest, AWrittenLineHasEveryFieldQuotedAndNoDoubleQuoteInside)
{
    RequeteMoteur moteur;
    moteur.NomMoteur = "Google";
    moteur.TypeRech = "Simple";
    moteur.EqRech = "\"puy de dôme\"";
    moteur.URL = "https://www.google.fr/search?q=%22puy+de+d%C3%B4me%22";
    // The engine line's equation holds double quotes, which must not appear inside a quoted field.
    histo.AddRequete(RequeteSession{{}, "OSess", "05/03/2026", "09:07:03"});
    histo.AddRequete(moteur);
    const QString path = folder.file("h.csv");
    histo.WriteLineToFile(path, 1);
    histo.WriteLineToFile(path, 2);
    // Each field is quoted, empty ones as "". Identifiers come from positions 1 and 2, and the
    // equation's double quotes became apostrophes.
    EXPECT_EQ(bytesOf(path), ansi("\"1\",\"O\",\"OSess\",\"05/03/2026\",\"09:07:03\"\r\n"
                                  "\"2\",\"M\",\"Google\",\"Simple\",\"'puy de dôme'\",\"\","
                                  "\"https://www.google.fr/search?q=%22puy+de+d%C3%B4me%22\","
                                  "\"\",\"\",\"\",\"\",\"\"\r\n"));

    // It reads back with the apostrophes, in step with the lines after it.
    folder.write("r.csv", "version 4.3\r\nanne\r\n" + bytesOf(path) + bytesOf(path));
    Histo back(app.errors, app.dialogs, app.program.path());
    back.ReadFromFile(folder.file("r.csv"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    ASSERT_EQ(back.Count(), 4);
    EXPECT_EQ(std::get<RequeteMoteur>(back.Item(4)).EqRech, QStringLiteral("'puy de dôme'"));
}

TEST_F(HistoFileTest, WriteFailuresAreReportedAndTheLineStays)
{
    histo.AddRequete(RequeteSession{{}, "OSess", "05/03/2026", "09:07:03"});
    const QString nowhere = folder.file("missing/folder/h.csv");
    // An unreachable folder gives a message and writes nothing. Position 2 holds no line, so the
    // next call reports a type message and creates no file.
    histo.WriteLineToFile(nowhere, 1);
    histo.WriteLineToFile(folder.file("h.csv"), 2);
    EXPECT_EQ(
        texts(dialogs),
        QStringList({QStringLiteral("Impossible d'écrire dans le fichier historique ") + nowhere,
                     "L'objet de l'historique à écrire n'a pas le bon type (Ligne 2 !!!"}));
    EXPECT_EQ(histo.Count(), 1);
    EXPECT_FALSE(QFile::exists(folder.file("h.csv")));
}

TEST_F(HistoFileTest, BadHistoryFilesKeepTheLinesReadSoFar)
{
    // lines is how many lines are kept; newHisto is how often NewHistoFromFile fired.
    struct Case
    {
        const char* file;
        int lines;
        int newHisto;
        bool previousVersion; // else, with newHisto, the creation message
    };
    // Blank lines and bare line feeds are read without a message. Layout faults stop the read with
    // the previous-version message. A truncated last line or a missing file starts a new history.
    const Case cases[] = {
        {"header_only.csv", 0, 0, false},
        {"blank_lines.csv", 4, 0, false},
        {"lf_line_ends.csv", 3, 0, false},
        {"previous_layout.csv", 2, 0, true}, // out of step after its first engine line
        {"wrong_field_count.csv", 3, 0, true},
        {"lowercase_kind.csv", 1, 0, true},
        {"unterminated_quote.csv", 3, 0, true},
        {"truncated_last_line.csv", 3, 1, false},
        {"no_such_file.csv", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dialogs.clear();
        newHisto = 0;
        // A fresh Histo for each case, so its count and messages belong to that file alone.
        Histo fresh(app.errors, app.dialogs, app.program.path());
        QObject::connect(&fresh, &Histo::NewHistoFromFile, [this] { ++newHisto; });
        const QString path = fixture(QString::fromLatin1(c.file));
        fresh.ReadFromFile(path);
        EXPECT_EQ(fresh.Count(), c.lines);
        EXPECT_EQ(newHisto, c.newHisto);
        QStringList expected;
        if (c.previousVersion)
            expected << kPreviousVersion;
        if (c.newHisto)
            expected << creation(path);
        EXPECT_EQ(texts(dialogs), expected);
    }
}

TEST_F(HistoFileTest, HeadersShorterThanTwoLinesStartANewHistory)
{
    // An empty file and a one-line header both start a new history, each time with the creation
    // message.
    for (const QByteArray& content : {QByteArray(), QByteArray("version 4.3\r\n")}) {
        dialogs.clear();
        folder.write("short.csv", content);
        histo.ReadFromFile(folder.file("short.csv"));
        EXPECT_EQ(texts(dialogs), QStringList({creation(folder.file("short.csv"))}));
    }
    EXPECT_EQ(newHisto, 2);
    EXPECT_EQ(histo.Count(), 0);
}

TEST_F(HistoFileTest, LongLinesNeverHang)
{
    // A valid session line, reused around the long and garbage lines.
    const QByteArray good = "\"1\",\"O\",\"OSess\",\"05/03/2026\",\"09:07:03\"\r\n";
    const QByteArray longUrl(1024 * 1024, 'u');
    // A site line whose URL is one megabyte of 'u'.
    const QByteArray longSite = "\"2\",\"S\",\"h\",\"/\",\"vers cadre : - \",\"" + longUrl +
                                "\",\"05/03/2026\",\"09:07:04\",\"\"\r\n";
    folder.write("long.csv", "version 4.3\r\nanne\r\n" + good + longSite);
    histo.ReadFromFile(folder.file("long.csv"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    ASSERT_EQ(histo.Count(), 2);
    // The long field is read whole.
    EXPECT_EQ(std::get<RequeteSite>(histo.Item(2)).URL.size(), longUrl.size());

    // A megabyte of garbage is one field: the next ones fall out of step.
    Histo other(app.errors, app.dialogs, app.program.path());
    folder.write("garbage.csv", "version 4.3\r\nanne\r\n" + good + longUrl + "\r\n" + good);
    other.ReadFromFile(folder.file("garbage.csv"));
    // Only the line before the garbage is kept, with the previous-version message.
    EXPECT_EQ(other.Count(), 1);
    EXPECT_EQ(texts(dialogs), QStringList({kPreviousVersion}));
}

TEST_F(HistoFileTest, AHundredThousandLinesReadQuickly)
{
    QByteArray content = "version 4.3\r\nanne\r\n";
    // Each line's identifier and page name follow i.
    for (int i = 1; i <= 100000; ++i) {
        content += "\"" + QByteArray::number(i) + "\",\"S\",\"fr.wikipedia.org\",\"/wiki/Page_" +
                   QByteArray::number(i) +
                   "\",\"vers cadre : - \",\"https://fr.wikipedia.org/wiki/Page_" +
                   QByteArray::number(i) + "\",\"05/03/2026\",\"09:07:03\",\"\"\r\n";
    }
    folder.write("big.csv", content);
    QElapsedTimer timer;
    timer.start();
    histo.ReadFromFile(folder.file("big.csv"));
    // Reading 100 000 lines must finish within kHangGuardMs.
    EXPECT_LT(timer.elapsed(), kHangGuardMs);
    EXPECT_EQ(histo.Count(), 100000);
    EXPECT_EQ(std::get<RequeteSite>(histo.Item(100000)).Ident, QStringLiteral("100000"));
}

TEST_F(HistoFileTest, PreviousLayoutHasNoThemeAndNoIdent)
{
    // The previous layout has no identifier and no theme column and fills no session collection;
    // this file reads without a message.
    histo.ReadOldVersionFromFile(fixture("previous_layout.csv"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    ASSERT_EQ(histo.Count(), 4);
    const auto& moteur = std::get<RequeteMoteur>(histo.Item(2));
    EXPECT_EQ(moteur.Ident, QString());
    EXPECT_EQ(moteur.Paquet, QStringLiteral("1"));
    EXPECT_EQ(moteur.Theme, QString());
    EXPECT_EQ(std::get<RequeteSite>(histo.Item(3)).URL,
              QStringLiteral("https://fr.wikipedia.org/wiki/Volcan"));
    EXPECT_TRUE(histo.RequetesSessionsColl.empty());

    Histo other(app.errors, app.dialogs, app.program.path());
    // A line kind the old reader does not know stops it after two lines, and the kind's letter
    // ends the message.
    other.ReadOldVersionFromFile(fixture("previous_layout_bad_kind.csv"));
    EXPECT_EQ(other.Count(), 2);
    EXPECT_EQ(texts(dialogs),
              QStringList({"L'objet à lire dans le fichier historique n'a pas le bon type !!!X"}));
}

TEST_F(HistoFileTest, ListFiles)
{
    const QString marks = folder.file("anne_Histo_M.txt");
    histo.ListeMarques = QStringLiteral("8\r\n5\r\n3\r\n");
    histo.WriteListMarks(marks);
    // The whole list is one quoted field, line ends included, followed by \r\n. Reading it back
    // gives the same text.
    EXPECT_EQ(bytesOf(marks), QByteArray("\"8\r\n5\r\n3\r\n\"\r\n"));
    histo.ListeMarques.clear();
    histo.ReadListMarks(marks);
    EXPECT_EQ(histo.ListeMarques, QStringLiteral("8\r\n5\r\n3\r\n"));

    histo.ListeMarques.clear();
    histo.WriteListMarks(marks);
    // An empty list is written as two quotes.
    EXPECT_EQ(bytesOf(marks), QByteArray("\"\"\r\n"));
    histo.ListeMarques = QStringLiteral("x\r\n");
    // Reading replaces whatever the list held.
    histo.ReadListMarks(marks);
    EXPECT_EQ(histo.ListeMarques, QString());

    histo.ListeSuppressions = QStringLiteral("x\r\n");
    histo.ReadListDel(folder.file("anne_Histo_S.txt")); // missing: silently empty
    EXPECT_EQ(histo.ListeSuppressions, QString());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(HistoFileTest, BadListFiles)
{
    struct Case
    {
        QString path;
        QString liste;
        bool message;
    };
    const QString folderAsFile = folder.file("a_folder");
    QDir().mkpath(folderAsFile);
    QString huge;
    for (int i = 1; i <= 100000; ++i)
        huge += QString::number(i) + QStringLiteral("\r\n");
    // A list of 100 000 identifiers, written as one quoted field.
    folder.write("huge.txt", "\"" + huge.toLatin1() + "\"\r\n");

    // An empty file and a folder give a message and an empty list. An unquoted or unterminated
    // field still gives its text, without a message.
    const Case cases[] = {
        {fixture("marks.txt"), "3\r\n4\r\n5\r\n", false},
        {fixture("list_empty_file.txt"), "", true},
        {fixture("list_unquoted.txt"), "12", false},
        {fixture("list_unterminated.txt"), "12\r\n13\r\n", false},
        {folder.file("huge.txt"), huge, false},
        {folderAsFile, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        dialogs.clear();
        // The list starts non-empty, so each case shows it is replaced.
        QString liste = QStringLiteral("avant\r\n");
        histo.ReadStringFromFile(c.path, liste, QStringLiteral("marques"));
        EXPECT_EQ(liste, c.liste);
        EXPECT_EQ(texts(dialogs), c.message
                                      ? QStringList({"Impossible de lire le fichier de marques de "
                                                     "l'historique " +
                                                     c.path})
                                      : QStringList());
    }

    dialogs.clear();
    const QString nowhere = folder.file("missing/anne_Histo_S.txt");
    histo.ListeSuppressions = QStringLiteral("4\r\n");
    // A failed write reports the failure and leaves the list as it was.
    histo.WriteListDel(nowhere);
    EXPECT_EQ(histo.ListeSuppressions, QStringLiteral("4\r\n"));
    EXPECT_EQ(
        texts(dialogs),
        QStringList({"Impossible d'écrire le fichier de suppressions de l'historique " + nowhere}));
}

TEST_F(HistoFileTest, AFreshUserHasAnEmptyHistoryWithoutAWord)
{
    auto user = openUser(QStringLiteral("anne"));
    // After Create, reading the history gives no lines and no marks, without any message.
    user->Create(QStringLiteral("anne"));
    user->setSavePath(app.settings.UsersFolder + QStringLiteral("/anne"));
    user->ReadHistoFile();
    EXPECT_EQ(user->Historique().Count(), 0);
    EXPECT_EQ(user->Historique().ListeMarques, QString());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(HistoFileTest, TheUserSavesHisHistoryAsItGrows)
{
    auto user = openUser(QStringLiteral("anne"));
    user->Create(QStringLiteral("anne"));
    user->setSavePath(app.settings.UsersFolder + QStringLiteral("/anne"));
    Histo& h = user->Historique();

    // Each added line is appended to the user's history file at once, after its header.
    h.AddRequete(RequeteSession{{}, "OSess", "05/03/2026", "09:07:03"});
    RequeteSite page;
    page.Site = "fr.wikipedia.org";
    page.Reste = "/wiki/Volcan";
    page.Cadre = "vers cadre : - ";
    page.URL = "https://fr.wikipedia.org/wiki/Volcan";
    page.Jour = "05/03/2026";
    page.Heure = "09:07:25";
    h.AddRequete(page);
    EXPECT_EQ(bytesOf(user->FileHistoName()),
              ansi("version 4.3\r\nanne\r\n"
                   "\"1\",\"O\",\"OSess\",\"05/03/2026\",\"09:07:03\"\r\n"
                   "\"2\",\"S\",\"fr.wikipedia.org\",\"/wiki/Volcan\",\"vers cadre : - \","
                   "\"https://fr.wikipedia.org/wiki/Volcan\",\"05/03/2026\",\"09:07:25\","
                   "\"\"\r\n"));

    // Marking a page rewrites the marks file; deleting rewrites the deletions file.
    Session session(1);
    Recherche recherche(1);
    Site site(1);
    site.AddPage(h.ItemAs<const RequeteSite>(2), h.CopiesLocales());
    h.BasculeMarquePage(&session, &recherche, &site, site.ItemPage(1));
    EXPECT_EQ(bytesOf(user->FileListMarksName()), QByteArray("\"2\r\n\"\r\n"));
    // AjouteListeIdentSup rewrites the deletions file.
    h.AjouteListeIdentSup(QStringLiteral("2\r\n"));
    EXPECT_EQ(bytesOf(user->FileListDelName()), QByteArray("\"2\r\n\"\r\n"));

    // Closing and reopening the user gives back the same history and lists.
    user.reset();
    auto again = openUser(QStringLiteral("anne"));
    again->ReadHistoFile();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(again->Historique().Count(), 2);
    EXPECT_EQ(again->Historique().ListeMarques, QStringLiteral("2\r\n"));
    EXPECT_EQ(again->Historique().ListeSuppressions, QStringLiteral("2\r\n"));
    // The former history stays empty: ReadHistoFile reads only the current one.
    EXPECT_EQ(again->HistoriqueAncien().Count(), 0);

    // New lines go on after the ones read back.
    again->Historique().AddRequete(RequeteSession{{}, "OSess", "06/03/2026", "14:00:00"});
    // The next line takes identifier 3, after the two read back.
    EXPECT_TRUE(bytesOf(again->FileHistoName())
                    .endsWith("\"3\",\"O\",\"OSess\",\"06/03/2026\",\"14:00:00\"\r\n"));
}

TEST_F(HistoFileTest, TheFormerHistoryIsReadFromTheBackup)
{
    auto user = openUser(QStringLiteral("anne"));
    QDir().mkpath(user->SavePath());
    QFile::copy(fixture("anne_Histo.csv"), user->FileHistoNameAncien());
    // ReadHistoFileAncien fills HistoriqueAncien from the backup file and leaves Historique empty.
    user->ReadHistoFileAncien();
    EXPECT_EQ(user->HistoriqueAncien().Count(), 10);
    EXPECT_EQ(user->Historique().Count(), 0);

    auto old = openUser(QStringLiteral("anne"));
    QFile::remove(old->FileHistoNameAncien());
    QFile::copy(fixture("previous_layout.csv"), old->FileHistoNameAncien());
    // The previous-layout reader puts the four lines of the old fixture into HistoriqueAncien as
    // well.
    old->ReadOldVersionHistoFile();
    EXPECT_EQ(old->HistoriqueAncien().Count(), 4);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Reading the former history saves nothing.
    EXPECT_FALSE(QFile::exists(old->FileHistoName()));
}
