#pragma once

#include <QByteArray>
#include <QString>

namespace keo {

class Dialogs;
class ErrorHandler;
class NotesTree;
class NotesTreeHost;
class Procedure;

// Fragments captured from pages: "HTML Format" data, dropped on the tree or sent by the page
// browser, becomes a fragment file and its node, and the page it came from is copied beside
// the user's fragments.
class FragmentCapture
{
public:
    FragmentCapture(ErrorHandler& errors, Dialogs& dialogs, NotesTreeHost& host, NotesTree& tree);

    // Drops "HTML Format" data on a target: a fragment when the host accepts it.
    bool DropHtml(const QByteArray& htmlFormat, const QString& targetKey);
    // A fragment from captured "HTML Format" data, under or after the drop node (the current
    // node when empty). Returns its key, or empty when the data was refused.
    QString InsertNewFragment(const QByteArray& htmlFormat, const QString& dropKey = QString());

private:
    void copyPageBeside(Procedure& proc, const QString& localPage);

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    NotesTreeHost& m_host;
    NotesTree& m_tree;
};

} // namespace keo
