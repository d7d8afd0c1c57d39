#pragma once

#include <QObject>
#include <QString>

namespace keo {

class Dialogs;
class ErrorHandler;
class NotesTree;

// The fragment pane's buttons, on the current fragment: its pre-edit copy, shown or put back,
// and the local copy of the page it was taken from.
class FragmentOrigin : public QObject
{
    Q_OBJECT

public:
    FragmentOrigin(ErrorHandler& errors, Dialogs& dialogs, const NotesTree& tree,
                   QObject* parent = nullptr);

    // The pre-edit copy to show, or empty after the message that there is none.
    QString OrgFragmentBrowse();
    // Puts the pre-edit copy back after confirmation.
    bool OrgFragmentReload();
    void ViewFragmentPage();

Q_SIGNALS:
    void FragmentReload(const QString& FragURL);
    void ViewLocalPage(const QString& PageFileName);

private:
    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    const NotesTree& m_tree;
};

} // namespace keo
