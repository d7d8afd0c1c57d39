/*
 * Checks DesktopApplications::canOpen against a desktop the fixture isolates. The test itself
 * writes the application entries and the mimeapps.list associations that decide which file kinds
 * some application can open.
 */
#include "platform/shell/DesktopApplications.h"

#include "IsolatedDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <vector>

using namespace keo;

namespace {

// A desktop of its own: its applications and associations are the test's.
class DesktopApplicationsTest : public ::testing::Test
{
protected:
    void write(const QString& relative, const QByteArray& text)
    {
        // An ASSERT inside a helper only leaves the helper, but the failure still marks the test
        // as failed.
        ASSERT_TRUE(m_desktop.write(relative, text));
    }

    QString file(const QString& name) const { return m_desktop.file(name); }

private:
    keo::test::IsolatedDesktop m_desktop;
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
    // The added association names an absent entry before archives.desktop, so zip can still open
    // through the second one. The tar removal cancels archives.desktop for tar, and the msword
    // default points only at an absent entry.
    write(QStringLiteral("XDG_CONFIG_HOME/mimeapps.list"),
          "[Added Associations]\napplication/zip=absent.desktop;archives.desktop;\n"
          "[Removed Associations]\napplication/x-tar=archives.desktop;\n"
          "[Default Applications]\napplication/msword=absent.desktop;\n");

    struct Cas
    {
        const char* name;
        bool opens;
    };
    // txt and png open through the editor, and csv opens because text/csv is a kind of text/plain.
    // pdf is taken only by a hidden entry, tar by a removed association, doc only by an absent
    // default, and bin by no entry at all.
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
