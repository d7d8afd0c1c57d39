#include "core/notes/FragmentOrigin.h"

#include "NotesFixture.h"

using namespace keo;
using namespace keo::test;

namespace {

// The notes of the fixture, and the fragment pane's buttons on them.
class FragmentOriginTest : public NotesFixture
{
protected:
    FragmentOrigin origin{app.errors, app.dialogs, tree};
};

TEST_F(FragmentOriginTest, PreEditCopies)
{
    rebuild(kSampleNotes);
    const QString notModified = QStringLiteral("Cet extrait n'a pas été modifié.");
    writeHtml("00000001.frg", "après");
    QStringList reloaded;
    QObject::connect(&origin, &FragmentOrigin::FragmentReload,
                     [&](const QString& path) { reloaded << path; });

    tree.select("E0");
    EXPECT_EQ(origin.OrgFragmentBrowse(), QString());
    EXPECT_FALSE(origin.OrgFragmentReload());
    EXPECT_EQ(messageTexts(), (QStringList{notModified, notModified}));
    EXPECT_EQ(dialogs.messages().first().title, QStringLiteral("Attention"));
    EXPECT_EQ(dialogs.messages().first().icon, DialogIcon::Information);
    EXPECT_EQ(readHtml("00000001.frg"), QByteArray("après"));

    writeHtml("00000001.frg.org", "avant");
    EXPECT_EQ(origin.OrgFragmentBrowse(), QStringLiteral("file://") + html("00000001.frg.org"));

    dialogs.clear();
    dialogs.queueAnswer(DialogAnswer::Cancel);
    EXPECT_FALSE(origin.OrgFragmentReload());
    EXPECT_EQ(readHtml("00000001.frg"), QByteArray("après"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    const MessageBox box = dialogs.messages().first();
    EXPECT_EQ(box.text, QStringLiteral("Tous les changements apportés à cet extrait seront perdus. "
                                       "Etes-vous sûr de vouloir poursuivre ?"));
    EXPECT_EQ(box.title, QStringLiteral("Attention"));
    EXPECT_EQ(box.icon, DialogIcon::Critical);
    EXPECT_EQ(box.buttons, DialogButtons::OkCancel);
    EXPECT_EQ(box.defaultAnswer, DialogAnswer::Cancel) << "Enter keeps the edited fragment";

    dialogs.queueAnswer(DialogAnswer::Ok);
    EXPECT_TRUE(origin.OrgFragmentReload());
    EXPECT_EQ(readHtml("00000001.frg"), QByteArray("avant"));
    EXPECT_FALSE(existsHtml("00000001.frg.org"));
    EXPECT_EQ(reloaded, QStringList{html("00000001.frg")});
}

TEST_F(FragmentOriginTest, TheOriginalPageOfAFragment)
{
    rebuild(kSampleNotes);
    QStringList pages;
    QObject::connect(&origin, &FragmentOrigin::ViewLocalPage,
                     [&](const QString& p) { pages << p; });
    tree.select("E0");
    origin.ViewFragmentPage();
    EXPECT_EQ(pages, QStringList{"260310_142233.htm"});
    tree.select("E1");
    origin.ViewFragmentPage();
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("Cet extrait ne provient pas d'une copie locale.")});
}

} // namespace
