#include "platform/shell/DesktopApplications.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace keo;

namespace {

// A desktop of its own: its applications and associations are the test's.
class DesktopApplicationsTest : public ::testing::Test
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
        for (const char* name : kFolders) {
            m_saved.emplace_back(name, qgetenv(name));
            qputenv(name, QFile::encodeName(m_desktop.filePath(QString::fromLatin1(name))));
        }
        qputenv("XDG_DATA_DIRS",
                QFile::encodeName(m_desktop.filePath(QStringLiteral("XDG_DATA_DIRS")) + u':' +
                                  m_desktop.filePath(QStringLiteral("kinds"))));
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    void write(const QString& relative, const QByteArray& text)
    {
        const QString path = m_desktop.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QString file(const QString& name) const { return m_desktop.filePath(name); }

private:
    static constexpr const char* kFolders[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                                               "XDG_CONFIG_DIRS"};
    QTemporaryDir m_desktop;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

TEST_F(DesktopApplicationsTest, AFileOpensWhenAnApplicationTakesItsKindOrAKindItIs)
{
    // A text editor, in the system's folder of applications.
    write(QStringLiteral("XDG_DATA_DIRS/applications/editeur.desktop"),
          "[Desktop Entry]\nType=Application\nName=Editeur\nExec=editeur %f\n"
          "MimeType=text/plain;image/png;\n");
    // Hidden: it no longer counts.
    write(QStringLiteral("XDG_DATA_HOME/applications/cache.desktop"),
          "[Desktop Entry]\nType=Application\nExec=cache %f\nMimeType=application/pdf;\n"
          "Hidden=true\n");
    // Given by the person's associations: an archive manager that says nothing itself.
    write(QStringLiteral("XDG_DATA_HOME/applications/archives.desktop"),
          "[Desktop Entry]\nType=Application\nExec=archives %f\n");
    write(QStringLiteral("XDG_CONFIG_HOME/mimeapps.list"),
          "[Added Associations]\napplication/zip=absent.desktop;archives.desktop;\n"
          "[Removed Associations]\napplication/x-tar=archives.desktop;\n"
          "[Default Applications]\napplication/msword=absent.desktop;\n");

    struct Cas
    {
        const char* name;
        bool opens;
    };
    const std::vector<Cas> cases = {
        {"notes.txt", true},   {"tableau.csv", true},         {"image.png", true},
        {"dossier.zip", true}, {"document.pdf", false},       {"archive.tar", false},
        {"lettre.doc", false}, {"telechargement.bin", false},
    };
    for (const Cas& c : cases)
        EXPECT_EQ(DesktopApplications::canOpen(file(QString::fromLatin1(c.name))), c.opens)
            << c.name;
}

} // namespace
