// Rendering a document whose one fragment holds 20 MB of text, through the test template:
// the time of the rendering. One result line.

#include "HistoryBenchSupport.h"
#include "core/base/Windows1252.h"
#include "core/notes/Digest.h"
#include "core/notes/FragsTreeText.h"
#include "core/notes/NotesTree.h"
#include "core/notes/NotesTreeHost.h"
#include "core/users/User.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <stdexcept>

using namespace keo;
using namespace keo::bench;

namespace {

// The filler is 20 × 1024 × 1024 = 20 971 520 bytes of 'a'.
constexpr int kMegabytes = 20;
constexpr double kTargetSeconds = 2.0;

// One document, "Les volcans", holding one fragment whose file 00000001.frg is written by run.
const QByteArray kNotes = "<Document>\r\n"
                          "Les volcans\r\n"
                          "<Fragment>\r\n"
                          "L'Etna\r\n"
                          "00000001.frg\r\n"
                          "260310_142233.htm\r\n"
                          "http://exemple.fr/etna.htm\r\n"
                          "</Fragment>\r\n"
                          "</Document>\r\n";

// Copies every file of the test templates folder; a copy that fails, an existing file of the same
// name included, throws.
void copyTemplates(const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(QStringLiteral(KEO_TEST_DATA_DIR "/notes/modeles"), QDir::Files);
    while (it.hasNext()) {
        it.next();
        if (!QFile::copy(it.filePath(), to + u'/' + it.fileName()))
            throw std::runtime_error("cannot copy the templates");
    }
}

int run()
{
    BenchProgram program;
    ProgramServices& app = program.app();
    User& user = program.makeCurrentUser(QStringLiteral("anne"));
    // The settings point at the copies, so the digest reads the test templates from the program's
    // own folder.
    app.settings.TemplatesFolder = app.program.file(QStringLiteral("modeles"));
    app.settings.TemplateExtraitFile = QStringLiteral("extrait_test.htm");
    app.settings.TemplateFragmentFile = QStringLiteral("note_test.htm");
    copyTemplates(app.settings.TemplatesFolder);

    QByteArray big("<BODY>");
    big.append(QByteArray(kMegabytes * 1024 * 1024, 'a'));
    big.append("</BODY>");
    writeFile(user.SavePathHtml() + QStringLiteral("/00000001.frg"), big);

    UserNotesHost host(user.files());
    NotesTree tree(app.errors, app.dialogs, host);
    tree.Init();
    // The notes tree is built from kNotes decoded from Windows-1252, without reading a
    // fragments.txt.
    FragsTreeText(app.errors).RebuildFragsTree(tree, decodeWindows1252(kNotes));
    const QString key = tree.findDocument(QStringLiteral("Les volcans"));
    // An empty key means the document was not found in the rebuilt tree.
    if (key.isEmpty())
        throw std::runtime_error("no document");
    Digest digest(app.errors, app.dialogs, app.templates(), user.files());
    // The templates are read again after the settings above name them.
    digest.relire_frag_extrait_templates();

    QString page;
    // Only the assembly of the fragments and the HTML generation are timed.
    const double elapsed = seconds([&] {
        page = digest.GenerateHTML(QStringLiteral("Les volcans"), tree.AssembleFragments(key));
    });
    // A page no longer than the filler itself means the 20 971 520 characters of text did not all
    // reach it.
    const bool whole = page.size() > kMegabytes * 1024 * 1024;
    report(QStringLiteral("document rendering"),
           QStringLiteral("one fragment of %1 MB%2, %3 s")
               .arg(kMegabytes)
               .arg(whole ? QString() : QStringLiteral(" (cut!)"))
               .arg(elapsed, 0, 'f', 2),
           QStringLiteral("< %1 s").arg(kTargetSeconds), whole && elapsed < kTargetSeconds);
    // A cut page ends with 1 even when fast; a whole page ends with 0 even when slow, the report
    // line showing the miss.
    return whole ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmark(argc, argv, run);
}
