#include "core/notes/EditorPasteRules.h"

#include "ScriptedDialogs.h"

#include <QList>
#include <gtest/gtest.h>

using namespace keo;
using namespace keo::test;

namespace {

const QString kUser = QStringLiteral("/srv/keo/users/Léa");
const QString kFragment = QStringLiteral("/srv/keo/users/Léa/html/00000004.frg");

const QString kOtherFragment =
    QStringLiteral("La copie d'un extrait HTML à partir d'un autre extrait est interdite\r\n"
                   "car la référence au document d'origine est alors perdue.\r\n"
                   "Créer plutôt un autre fragment en utilisant les boutons\r\n"
                   "\"Copier tout\" ou \"Copier la sélection\"\r\n"
                   "situés dans le visualisateur associé à l'historique des pages visitées.");
const QString kTextOnly =
    QStringLiteral("Seule la copie du texte contenu dans un document HTML\r\n"
                   "extérieur à K.E.O. est autorisée.\r\n"
                   "Toute référence au document d'origine est alors perdue.\r\n"
                   "Voulez-vous copier uniquement le texte ?");

struct Box
{
    QString title;
    QString text;
    DialogIcon icon;
    DialogButtons buttons;
};

struct PasteCase
{
    const char* name;
    ClipboardFacts facts;
    std::optional<DialogAnswer> answer;
    PasteOutcome outcome;
    std::optional<Box> box;
};

const Box kImpossible{QStringLiteral("K.E.O."), QStringLiteral("Copie impossible !"),
                      DialogIcon::Warning, DialogButtons::Ok};
const Box kRefused{QStringLiteral("K.E.O."), kOtherFragment, DialogIcon::Critical,
                   DialogButtons::Ok};
const Box kQuestion{QStringLiteral("K.E.O."), kTextOnly, DialogIcon::Question,
                    DialogButtons::OkCancel};

const QList<PasteCase> kCases = {
    {"plain text alone pastes", {false, true, {}}, {}, PasteOutcome::Paste, {}},
    {"nothing to paste", {false, false, {}}, {}, PasteOutcome::Cancel, kImpossible},
    {"HTML of the same fragment", {true, true, kFragment}, {}, PasteOutcome::Paste, {}},
    {"the same fragment as a file address",
     {true, false, QStringLiteral("file:///srv/keo/users/L%C3%A9a/html/00000004.frg")},
     {},
     PasteOutcome::Paste,
     {}},
    {"HTML of another fragment",
     {true, true, QStringLiteral("/srv/keo/users/Léa/html/00000002.frg")},
     {},
     PasteOutcome::Cancel,
     kRefused},
    {"HTML of a page shown by the history page browser",
     {true, true, QStringLiteral("file:///srv/keo/users/L%C3%A9a/html/260310_142233.htm")},
     {},
     PasteOutcome::Cancel,
     kRefused},
    {"HTML from outside, text accepted",
     {true, true, {}},
     DialogAnswer::Ok,
     PasteOutcome::PasteTextOnly,
     kQuestion},
    {"HTML from outside, cancelled",
     {true, true, {}},
     DialogAnswer::Cancel,
     PasteOutcome::Cancel,
     kQuestion},
    {"HTML from outside without text", {true, false, {}}, {}, PasteOutcome::Cancel, {}},
    {"a folder that only begins like the user's is not his",
     {true, true, QStringLiteral("/srv/keo/users/Léane/html/00000002.frg")},
     DialogAnswer::Ok,
     PasteOutcome::PasteTextOnly,
     kQuestion},
};

} // namespace

TEST(EditorPasteRules, EachClipboardGivesItsOutcomeAndItsExactBox)
{
    for (const PasteCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        if (c.answer)
            dialogs.queueAnswer(*c.answer);
        EXPECT_EQ(EditorPasteRules::paste(dialogs, c.facts, kFragment, kUser), c.outcome);
        const QList<MessageBox> shown = dialogs.messages();
        if (!c.box) {
            EXPECT_TRUE(shown.isEmpty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].title.toStdString(), c.box->title.toStdString());
        EXPECT_EQ(shown[0].text.toUtf8().toStdString(), c.box->text.toUtf8().toStdString());
        EXPECT_EQ(shown[0].icon, c.box->icon);
        EXPECT_EQ(shown[0].buttons, c.box->buttons);
    }
}

TEST(EditorPasteRules, OnlyADragStartedInsideTheFragmentMayDrop)
{
    ScriptedDialogs dialogs;
    EditorPasteRules rules;
    EXPECT_TRUE(EditorPasteRules::beforePaste());

    rules.dragStarted();
    EXPECT_TRUE(rules.drop(dialogs));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // The flag goes with the drop it allowed: the next drop comes from outside.
    EXPECT_FALSE(rules.drop(dialogs));
    // A drag of the fragment that ended elsewhere leaves no licence behind it.
    rules.dragStarted();
    rules.dragEnded();
    EXPECT_FALSE(rules.drop(dialogs));

    ASSERT_EQ(dialogs.messages().size(), 2);
    for (const MessageBox& box : dialogs.messages()) {
        EXPECT_EQ(box.title.toStdString(), "KEO-Keoscope");
        EXPECT_EQ(box.text.toStdString(), "Drop interdit !!");
        EXPECT_EQ(box.buttons, DialogButtons::Ok);
    }
}
