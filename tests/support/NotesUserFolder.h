#pragma once

#include "TestProgram.h"
#include "core/notes/NotesTree.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QStringList>
#include <vector>

namespace keo::test {

// The user "anne" with an html folder in a program folder of her own, as the notes need her.
struct NotesUserFolder : public TestProgram
{
    // The end of the program is noted rather than thrown: the fixtures check it when the test
    // ends. The handler is only called once `ended` exists.
    NotesUserFolder()
        : TestProgram(QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7)), [this] { ended = true; })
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

    bool ended = false;
    User user{app.users};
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

// Where a node of the sample notes lands when it is dropped on another, and what the three
// documents then hold: the rules the model applies and the tree control shows.
struct NodeDropCase
{
    const char* name;
    const char* dragged;
    const char* target;
    bool moved;
    QStringList volcans, auvergne, vide;
};

inline std::vector<NodeDropCase> nodeDropCases()
{
    const QString etna = QStringLiteral("L'Etna");
    const QString note = QStringLiteral("Ma note");
    const QString auvergne = QStringLiteral("En Auvergne");
    return {
        {"on an empty document: its only child",
         "L'Etna",
         "Vide",
         true,
         {auvergne},
         {note},
         {etna}},
        {"on a document with children: last",
         "L'Etna",
         "En Auvergne",
         true,
         {auvergne},
         {note, etna},
         {}},
        {"on a fragment: right after it", "L'Etna", "Ma note", true, {auvergne}, {note, etna}, {}},
        {"a document with its subtree", "En Auvergne", "Vide", true, {etna}, {note}, {auvergne}},
        {"on its own fragment", "En Auvergne", "Ma note", false, {etna, auvergne}, {note}, {}},
        {"on itself", "En Auvergne", "En Auvergne", false, {etna, auvergne}, {note}, {}},
        {"a root document", "Les volcans", "Vide", false, {etna, auvergne}, {note}, {}},
        {"after its own previous sibling",
         "En Auvergne",
         "L'Etna",
         true,
         {etna, auvergne},
         {note},
         {}},
    };
}

} // namespace keo::test
