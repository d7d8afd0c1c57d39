#pragma once

#include <QString>

namespace keo {

struct UserFolder;

// The path and number of a new fragment file.
struct NewFragmentFile
{
    QString FragmentName;
    int FragID = 0;
};

// What the notes tree asks its host, the note-taking window: the tree knows no file name of
// its own.
class NotesTreeHost
{
public:
    virtual ~NotesTreeHost() = default;

    // The user folder, then "/".
    virtual QString GetUserPath() = 0;
    // The user's html folder, then "/".
    virtual QString GetUserPathHTML() = 0;
    virtual NewFragmentFile GetFragmentFileName(const QString& URLDropped) = 0;
    // The address of the page shown in the history page browser.
    virtual QString getOriginalURL() = 0;
    // Whether dropped HTML comes from the page shown in the history page browser.
    virtual bool ValidDropHTML(const QString& droppedText) = 0;
};

// The answers that come from the user alone; the page browser's two answers are the window's
// (no page shown: no original address, no drop accepted).
class UserNotesHost : public NotesTreeHost
{
public:
    explicit UserNotesHost(const UserFolder& user);

    QString GetUserPath() override;
    QString GetUserPathHTML() override;
    NewFragmentFile GetFragmentFileName(const QString& URLDropped) override;
    QString getOriginalURL() override { return QString(); }
    bool ValidDropHTML(const QString&) override { return false; }

protected:
    const UserFolder& m_user;
};

} // namespace keo
