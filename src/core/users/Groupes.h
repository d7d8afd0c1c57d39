#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace keo {

class UsersFolder;
class User;

// The lines of Groupes.txt as the groups take them one after the other: each trimmed of its
// spaces, blank lines skipped wherever they stand.
class GroupLines
{
public:
    explicit GroupLines(const QString& text);

    // The next non-blank line; false at the end of the text.
    bool next(QString& line);
    // Whether the next non-blank line is `marker`; nothing is taken.
    bool nextIs(const QString& marker) const;

    // Where the reading stands, to come back to it.
    qsizetype position() const { return m_pos; }
    void rewind(qsizetype position) { m_pos = position; }

private:
    QStringList m_lines;
    qsizetype m_pos = 0;
};

// One group: registered under its name like a user, with a folder that holds, from its
// creation on, the merged history, notes and reports of its members.
struct Groupe
{
    QString GroupName;
    // Lines separated by CR LF.
    QString GroupComment;
    // In the order of the list they were selected from.
    QStringList members;

    // The members from a selection text in which every name is followed by CR LF; the piece
    // after the last CR LF is not a name.
    void SetUsersNames(const QString& list);
    // The members joined by one space.
    QString GetUsersNames() const;

    // The block of the group in Groupes.txt, every line followed by CR LF.
    QString WriteGroup() const;
    // Reads the next block; false at the end of the text or when the block is malformed.
    // Lines before a "<Groupe>" line are passed over.
    bool ReadGroup(GroupLines& lines);
    // Reads the rest of a block whose "<Groupe>" line was just taken; false when it is
    // malformed. A "<Groupe>" line inside it ends it as malformed, so that the block it starts
    // is not swallowed.
    bool ReadGroupBody(GroupLines& lines);

    // The group folder: users folder + name.
    QString folder(const UsersFolder& users) const;

    // Creates the group's user folder, then registers the name. False, with nothing
    // registered, when the folder or its files could not be made.
    bool CreateDirs(UsersFolder& users) const;
    // The merged history of the members, their lines numbered again from 1; a member whose
    // history cannot be read ends the merge with a message.
    void CreateHisto(UsersFolder& users) const;
    // The merged notes, each member a document of his name, and copies of the members'
    // archived reports.
    void CreateDigestAndArchives(UsersFolder& users) const;
    // Copies one member's notes (the text of his fragments.txt) into the group's html
    // folder and notes text; fragment files are numbered on from `counter`. A fragment whose
    // files cannot be taken from the member's html folder is left out with a warning.
    void CopyUserDigestFiles(UsersFolder& users, const QString& member, const QString& memberNotes,
                             QString& groupNotes, int& counter) const;
    // Deletes the group folder with all its content, when it exists inside the users folder.
    void DeleteFiles(UsersFolder& users) const;
};

// All groups, in file order, positions from 1.
class Groupes
{
public:
    // Groupes.txt in the users folder.
    static QString groupsPath(const UsersFolder& users);

    // Fills the collection from Groupes.txt; a missing file means no group. A malformed block,
    // or lines outside any block, are passed over up to the next "<Groupe>" line.
    void ReadGroups(UsersFolder& users);
    // Rewrites Groupes.txt. When the reading passed over lines, the file as it stands is kept
    // first under a backup name that is free, and the person is told: the rewrite leaves
    // those lines out.
    // Whether the file was written.
    bool WriteGroups(UsersFolder& users);
    // How many pieces of Groupes.txt the last reading could not take as groups.
    int unreadBlocks() const { return m_unreadBlocks; }

    // Creates a group: its folder and registry line, its merged files, then its block in
    // Groupes.txt. Refused, with the message of registration, when a folder of that name
    // exists already: it may hold the data of a user removed from the list. Groupes.txt is
    // read again and rewritten under its lock, and the collection becomes what it holds.
    bool Add(UsersFolder& users, const QString& grpName, const QString& grpUsers,
             const QString& grpComment);
    // Drops the group from Groupes.txt (read again under its lock) and from the collection;
    // false, after the failure was told, when the file could not be rewritten: it stays in
    // both. Its folder is the caller's, to delete once every list is changed.
    bool Unlist(UsersFolder& users, int position);
    // Unlists the group, then deletes its folder; a rewrite that fails leaves it listed with
    // its folder whole.
    void Remove(UsersFolder& users, int position);

    int Count() const { return static_cast<int>(m_groups.size()); }
    // A position out of 1..Count throws KeoError 5.
    const Groupe& Item(int position) const;
    // The position of the group of that name (exact comparison), 0 when there is none.
    int positionOf(const QString& name) const;
    void append(Groupe group) { m_groups.push_back(std::move(group)); }

    std::vector<Groupe>::const_iterator begin() const { return m_groups.cbegin(); }
    std::vector<Groupe>::const_iterator end() const { return m_groups.cend(); }

private:
    // Groupes.txt read again, changed and rewritten under its lock; the collection becomes
    // what the file then holds. Whether the file was rewritten.
    bool changeFile(UsersFolder& users, const std::function<void(Groupes&)>& edit);

    std::vector<Groupe> m_groups;
    int m_unreadBlocks = 0;
    // The last ReadGroups met a file that exists but could not be read.
    bool m_readFailed = false;
};

// Sets whether the user is a group, and the groups he is a member of.
void applyGroupMembership(User& user, const Groupes& groups);

// The names of a selection text in which every name is followed by CR LF.
QStringList namesOfSelection(const QString& selection);

// Whether a name read from a file names an entry directly inside a folder: not empty, no
// folder separator, neither "." nor "..".
bool isBareName(const QString& name);

} // namespace keo
