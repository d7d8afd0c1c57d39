#pragma once

#include "ScriptedDialogs.h"
#include "TempProgramFolder.h"
#include "core/base/Clock.h"
#include "core/notes/NotesTree.h"
#include "core/shell/AppState.h"
#include "core/users/User.h"

#include <QDir>
#include <QStringList>

namespace keo::test {

// The user "anne" with an html folder in a program folder of her own, as the notes need her.
struct NotesUserFolder
{
    NotesUserFolder()
    {
        app.settings.UsersFolder = folder.file("Users");
        app.settings.TemplatesFolder = folder.file("modeles");
        user.Name = QStringLiteral("anne");
        user.setSavePath(folder.file("Users/anne"));
        QDir().mkpath(user.SavePathHtml());
    }

    // Her html folder, or a file in it.
    QString html(const QString& name = QString()) const
    {
        return name.isEmpty() ? user.SavePathHtml() : user.SavePathHtml() + u'/' + name;
    }
    void writeHtml(const QString& name, const QByteArray& bytes) const
    {
        folder.write(QStringLiteral("Users/anne/html/") + name, bytes);
    }
    QByteArray readHtml(const QString& name) const
    {
        return folder.read(QStringLiteral("Users/anne/html/") + name);
    }
    bool existsHtml(const QString& name) const
    {
        return folder.exists(QStringLiteral("Users/anne/html/") + name);
    }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MessageBox& box : dialogs.messages())
            texts << box.text;
        return texts;
    }

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7))};
    bool ended = false;
    AppState app{folder.path(), dialogs, clock, [this] { ended = true; }};
    User user{app};
};

// The key of the first node of that text, in tree order.
inline QString nodeKey(const NotesTree& tree, const QString& text)
{
    QStringList pending = tree.childKeys();
    while (!pending.isEmpty()) {
        const QString k = pending.takeFirst();
        if (tree.text(k) == text)
            return k;
        pending = tree.childKeys(k) + pending;
    }
    return QString();
}

// The texts of the children of the first node of that text, or of the roots.
inline QStringList childTexts(const NotesTree& tree, const QString& text = QString())
{
    QStringList texts;
    for (const QString& k : tree.childKeys(text.isEmpty() ? QString() : nodeKey(tree, text)))
        texts << tree.text(k);
    return texts;
}

// A small set of notes: a root document with an extract, a sub-document holding a note, then
// an empty root document.
inline const QByteArray kSampleNotes = "<Document>\n"
                                       "Les volcans\n"
                                       "<Fragment>\n"
                                       "L'Etna\n"
                                       "00000001.frg\n"
                                       "260310_142233.htm\n"
                                       "http://exemple.fr/etna.htm\n"
                                       "</Fragment>\n"
                                       "<Document>\n"
                                       "En Auvergne\n"
                                       "<Fragment>\n"
                                       "Ma note\n"
                                       "00000002.frg\n"
                                       "about:blank\n"
                                       "\n"
                                       "</Fragment>\n"
                                       "</Document>\n"
                                       "</Document>\n"
                                       "<Document>\n"
                                       "Vide\n"
                                       "</Document>\n";

} // namespace keo::test
