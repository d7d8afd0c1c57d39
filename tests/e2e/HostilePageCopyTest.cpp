#include "NavigationFixture.h"
#include "core/base/TextFile.h"
#include "core/capture/LocalCopy.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace keo::test {
namespace {

const QString kSite = QStringLiteral("http://hostile.test/");

QByteArray contenu(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files under the folder whose bytes are those of one of the machine's files.
QStringList copiesOf(const QString& folder, const QStringList& machineFiles)
{
    QList<QByteArray> secrets;
    for (const QString& file : machineFiles)
        if (const QByteArray bytes = contenu(file); !bytes.isEmpty())
            secrets.append(bytes);
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QByteArray bytes = contenu(file);
        if (secrets.contains(bytes) || bytes.contains("root:x:0:0"))
            found.append(file);
    }
    return found;
}

class HostilePageCopyTest : public NavigationFixture
{
protected:
    QStringList errorLog() const
    {
        return textfile::splitLines(textfile::tryRead(app.errors.logPath()).value_or(QString()));
    }
};

TEST_F(HostilePageCopyTest, AWebPageHasNoFileOfTheMachineCopiedWhoeverFetchesIt)
{
    // The page names files of the machine as images, style sheets, backgrounds, an object, a
    // citation, in a frame of another origin, in frames it writes itself, after its load, and
    // through redirects; its sheet imports and names more of them.
    const QString page = kSite + QStringLiteral("fichiers-locaux.html");
    const QString cadre = QStringLiteral("http://hostile.test:8080/cadre-fichiers.html");
    ouvreFenetre(page);
    const QString copy = attendCopie(page);
    const QString frameCopy = attendCopie(cadre);
    ASSERT_FALSE(copy.isEmpty()) << qPrintable(histoLines().join('\n'));
    ASSERT_FALSE(frameCopy.isEmpty()) << qPrintable(histoLines().join('\n'));

    const QStringList machine{"/etc/passwd", "/etc/group", "/etc/hosts", "/etc/hostname"};
    const QStringList leaked = copiesOf(usersFolder.path(), machine);
    EXPECT_TRUE(leaked.isEmpty()) << qPrintable(leaked.join('\n'));
    // What the page may load is there.
    EXPECT_TRUE(QFileInfo::exists(CopyBase(copy) + ".img/vraie.png"));
    EXPECT_TRUE(QFileInfo::exists(CopyBase(copy) + ".img/locale.css"));
    EXPECT_EQ(QDir(CopyBase(frameCopy) + ".img").entryList(QDir::Files).size(), 1);
}

struct Sizes
{
    qint64 total = 0;
    qint64 largest = 0;
};

// The copy's file and the files of its folder.
Sizes sizesOf(const QString& copy)
{
    Sizes sizes;
    QStringList files{copy};
    QDirIterator it(CopyBase(copy) + ".img", QDir::Files);
    while (it.hasNext())
        files.append(it.next());
    for (const QString& file : files) {
        const qint64 size = QFileInfo(file).size();
        sizes.total += size;
        sizes.largest = qMax(sizes.largest, size);
    }
    return sizes;
}

constexpr qint64 kMiB = 1024 * 1024;

TEST_F(HostilePageCopyTest, ASheetThatInflatesPastTheLimitIsLeftOutAndSaidOnce)
{
    // 64 MiB once inflated, some 64 kB on the wire; the limits are those of a KEO.ini that
    // says none.
    const QString page = kSite + QStringLiteral("bombe-css.html");
    ouvreFenetre(page);
    const QString copy = attendCopie(page, 120000);
    ASSERT_FALSE(copy.isEmpty());

    const Sizes sizes = sizesOf(copy);
    EXPECT_LE(sizes.largest, 20 * kMiB);
    EXPECT_LE(sizes.total, 200 * kMiB);
    EXPECT_TRUE(QFileInfo::exists(CopyBase(copy) + ".img/vraie.png"));
    const QStringList said = errorLog().filter(QStringLiteral("bombe-64.css"));
    ASSERT_EQ(said.size(), 1) << qPrintable(errorLog().join('\n'));
    EXPECT_TRUE(said.at(0).endsWith(
        QStringLiteral(" Copie de la page http://hostile.test/bombe-css.html : "
                       "http://hostile.test/_keo/bombe-64.css est laissé hors de la copie, plus "
                       "de 20 Mo une fois décompressé.")))
        << qPrintable(said.at(0));
}

TEST_F(HostilePageCopyTest, ACopyStopsTakingFilesAtItsLimitAndSaysWhatItLeftOut)
{
    // As KEO.ini may set them: 4 MiB a resource, 8 MiB a copy; the page's five sheets weigh
    // 3 MiB each once inflated.
    app.settings.CopyResourceLimit = 4;
    app.settings.CopyLimit = 8;
    const QString page = kSite + QStringLiteral("copie-trop-grande.html");
    ouvreFenetre(page);
    const QString copy = attendCopie(page, 60000);
    ASSERT_FALSE(copy.isEmpty());

    EXPECT_LE(sizesOf(copy).total, 8 * kMiB);
    EXPECT_TRUE(QFileInfo::exists(CopyBase(copy) + ".img/vraie.png"));
    const QStringList said = errorLog().filter(QStringLiteral("est laissé hors de la copie"));
    ASSERT_FALSE(said.isEmpty()) << qPrintable(errorLog().join('\n'));
    for (const QString& line : said)
        EXPECT_TRUE(line.endsWith(QStringLiteral(", la copie dépasserait 8 Mo.")))
            << qPrintable(line);
    // Each file is said once.
    QStringList whats;
    for (const QString& line : said)
        whats.append(line.section(QStringLiteral(" : "), 1));
    whats.removeDuplicates();
    EXPECT_EQ(whats.size(), said.size()) << qPrintable(said.join('\n'));
}

} // namespace
} // namespace keo::test
