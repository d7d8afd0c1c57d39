#pragma once

#include <QString>

namespace keo {

class Dialogs;

// Whether KEO can write in a folder: a file "test.tst" is created and deleted there. A file of
// that name that is already there is never touched: another name is tried instead.
bool IsWritableFolder(const QString& folder);

// Whether a folder lies on a network share or a mounted volume, where missing rights or a
// read-only mount are the likely reason of a failure: a "//server" path, a folder under /mnt or
// /media, or under a cifs, smb or nfs mount of `mountsText` (the text of /proc/mounts).
bool IsNetworkFolder(const QString& folder, const QString& mountsText);
bool IsNetworkFolder(const QString& folder);

// Whether KEO.ini can hold the folder as its users folder and start-up read it back the same:
// an absolute folder without comma, quote, line end or any character start-up refuses.
bool IsConfigurableFolder(const QString& folder);

// The users folder dialog (PathUser) without its window: the folder being chosen, kept apart
// from the users folder until "Ok", and the boxes of each button.
class PathUserFolder
{
public:
    PathUserFolder(Dialogs& dialogs, const QString& usersFolder);

    const QString& folder() const { return m_folder; }

    // "Changer de dossier", given what the folder browser returned (empty: cancelled).
    void changeFolder(const QString& chosen);
    // "Ajouter un sous dossier", given the answer of the input box "Nom du dossier :".
    void addSubfolder(const QString& name);
    // "Supprimer le dernier dossier": only an empty folder, never through a link.
    void removeLastFolder();
    // "Ok": whether the dialog may close. The folder being chosen becomes `usersFolder` when it
    // differs and KEO can write in it; otherwise the refusal is shown and nothing changes.
    bool Ok(QString& usersFolder);

    // The system's mount table; the tests give their own.
    QString mountsFile = QStringLiteral("/proc/mounts");

private:
    bool reseau(const QString& folder) const;
    // The two lines that end a refusal on a network folder.
    QString droits(const QString& folder) const;
    void refuserSelection(const QString& chosen, const QString& why = QString());

    Dialogs& m_dialogs;
    QString m_folder;
};

} // namespace keo
