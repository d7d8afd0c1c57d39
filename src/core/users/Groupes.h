#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace keo {

class User;

// One group: registered under its name like a user, gathering members' work.
struct Groupe
{
    QString GroupName;
    QString GroupComment;
    QStringList members;
};

// All groups, in file order, positions from 1.
class Groupes
{
public:
    int Count() const { return static_cast<int>(m_groups.size()); }
    const Groupe& Item(int position) const { return m_groups.at(position - 1); }
    void append(Groupe group) { m_groups.push_back(std::move(group)); }

    std::vector<Groupe>::const_iterator begin() const { return m_groups.cbegin(); }
    std::vector<Groupe>::const_iterator end() const { return m_groups.cend(); }

private:
    std::vector<Groupe> m_groups;
};

// Sets whether the user is a group, and the groups he is a member of.
void applyGroupMembership(User& user, const Groupes& groups);

} // namespace keo
