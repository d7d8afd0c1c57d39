#include "NavigationFixture.h"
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

using HostilePageCopyTest = NavigationFixture;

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

} // namespace
} // namespace keo::test
