// Creating a group whose members took many fragments from one page each: the merge copies
// each page once and stays linear in the number of fragments.

#include "core/base/Clock.h"
#include "core/base/Dialogs.h"
#include "core/base/KeoError.h"
#include "core/shell/ProgramServices.h"
#include "core/users/Groupes.h"
#include "core/users/UsersFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

using namespace keo;

namespace {

// Any message box becomes a std::runtime_error with its title and text; input boxes answer with an
// empty string, so the bench never waits on a person.
class TerminalDialogs final : public Dialogs
{
public:
    void beep() override {}

protected:
    DialogAnswer showMessage(const MessageBox& box) override
    {
        throw std::runtime_error(QStringLiteral("[%1] %2").arg(box.title, box.text).toStdString());
    }
    QString askInput(const InputBox&) override { return QString(); }
};

// Creates the parent folders from the part of the path before its last slash, then throws when the
// file cannot be opened or not all bytes are written.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// A registered member whose `fragments` fragments all come from one page with images; every
// member's page has the same name, so that the later members' pages are renamed.
void writeMember(const QString& users, const QString& name, int fragments)
{
    const QString folder = users + u'/' + name;
    // Both CSV files of a member get the same two-line header.
    const QByteArray header = "version 4.3\r\n" + name.toLatin1() + "\r\n";
    writeFile(folder + u'/' + name + QStringLiteral(".csv"), header);
    writeFile(folder + u'/' + name + QStringLiteral("_Histo.csv"), header);
    const QString html = folder + QStringLiteral("/html/");
    // Every member's page is 20 000 bytes of text plus one image, stored under the same names in
    // every member's folder.
    writeFile(html + QStringLiteral("page.htm"), "<html><body>" + QByteArray(20000, 'p') +
                                                     "<img src=\"page.img/a.gif\"></body></html>");
    writeFile(html + QStringLiteral("page.img/a.gif"), QByteArray(5000, 'g'));
    QByteArray notes = "<Document>\r\nExposé\r\n";
    for (int i = 1; i <= fragments; ++i) {
        // Fragment files are numbered with eight digits: i = 7 gives 00000007.frg.
        const QByteArray file = QByteArray::number(i).rightJustified(8, '0') + ".frg";
        // Each fragment points at the page's one image, so a fragment that copied its page's files
        // would copy the same image each time.
        writeFile(html + QString::fromLatin1(file), "<BODY><p>extrait " + QByteArray::number(i) +
                                                        " <img src=\"page.img/a.gif\"></p></BODY>");
        notes += "<Fragment>\r\nExtrait " + QByteArray::number(i) + "\r\n" + file +
                 "\r\npage.htm\r\nhttp://exemple.fr/page\r\n</Fragment>\r\n";
    }
    notes += "</Document>\r\n\r\n";
    writeFile(html + QStringLiteral("fragments.txt"), notes);
}

// Each call gets its own temporary folder, so the two sizes share no files; only groups.Add is
// timed.
double createGroup(int fragments)
{
    QTemporaryDir work;
    if (!work.isValid())
        throw std::runtime_error("no temporary folder");
    TerminalDialogs dialogs;
    SystemClock clock;
    ProgramServices app(work.path(), dialogs, clock,
                        [] { throw std::runtime_error("ended by the error handler"); });
    app.settings.UsersFolder = work.filePath(QStringLiteral("Users"));
    // The fragments are split between the two members: 20 000 gives 10 000 each, and an odd 501
    // would give 250 and 251.
    writeMember(app.settings.UsersFolder, QStringLiteral("anne"), fragments / 2);
    writeMember(app.settings.UsersFolder, QStringLiteral("paul"), fragments - fragments / 2);
    // Both members are listed in the users file before the group names them.
    writeFile(app.settings.UsersFolder + QStringLiteral("/Users.txt"), "anne\r\npaul\r\n");

    Groupes groups;
    QElapsedTimer timer;
    timer.start();
    // A refused creation throws, so no time is printed for it.
    if (!groups.Add(app.users, QStringLiteral("equipe"), QStringLiteral("anne\r\npaul\r\n"),
                    QString()))
        throw std::runtime_error("group creation refused");
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    try {
        // The second size is 40 times the first, so linear work shows about 40 times the time.
        for (const int fragments : {500, 20000}) {
            std::printf("group-create: %d fragments of one page per member, %.2f s\n", fragments,
                        createGroup(fragments));
            std::fflush(stdout);
        }
        return 0;
    } catch (const KeoError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}
