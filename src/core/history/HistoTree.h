#pragma once

#include "core/base/KeoError.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace keo {

// What the tree of a history (Session > Recherche > Site > PageVue) has in common.

// Where a local copy name is looked up: the full path of the copy, or the empty text when
// the file does not exist. The history gives the current user's (`Histo::CopiesLocales`);
// tests give their own.
using LocalCopyLookup = std::function<QString(const QString& fileName)>;

// An ordered collection that owns its elements, addressed from 1 or by an optional key
// (keys compare without regard to case). Addresses of elements never change while they are
// in the collection.
template <class T> class KeyedList
{
public:
    // A key already in use throws KeoError 457.
    T* Add(std::unique_ptr<T> item, const QString& key = QString())
    {
        if (!key.isEmpty() && indexOf(key) >= 0)
            throw KeoError(457, QStringLiteral("Cette clé est déjà associée à un élément de "
                                               "cette collection"));
        if (!key.isEmpty() || !m_keys.empty()) {
            m_keys.resize(m_items.size());
            m_keys.push_back(key);
        }
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }

    // nullptr when there is no such element.
    T* Item(int position) const
    {
        if (position < 1 || position > Count())
            return nullptr;
        return m_items[static_cast<std::size_t>(position - 1)].get();
    }
    T* Item(const QString& key) const
    {
        const qsizetype at = indexOf(key);
        return at < 0 ? nullptr : m_items[static_cast<std::size_t>(at)].get();
    }
    T* Last() const { return m_items.empty() ? nullptr : m_items.back().get(); }
    int Count() const { return static_cast<int>(m_items.size()); }

    // Nothing happens when there is no such element.
    void Remove(int position)
    {
        if (position < 1 || position > Count())
            return;
        const auto at = static_cast<std::size_t>(position - 1);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
        if (!m_keys.empty())
            m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(at));
    }
    void Remove(const QString& key)
    {
        const qsizetype at = indexOf(key);
        if (at >= 0)
            Remove(static_cast<int>(at) + 1);
    }
    void Clear()
    {
        m_items.clear();
        m_keys.clear();
    }

    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    qsizetype indexOf(const QString& key) const
    {
        if (key.isEmpty())
            return -1;
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            if (m_keys[i].compare(key, Qt::CaseInsensitive) == 0)
                return static_cast<qsizetype>(i);
        }
        return -1;
    }

    std::vector<std::unique_ptr<T>> m_items;
    std::vector<QString> m_keys; // empty until a key is given: most collections have none
};

// The seconds from one time of day ("16:45:11") to another. A negative difference is a visit
// across midnight and counts as that difference plus 24 hours. Nothing when either text is
// not a time of day.
std::optional<int> SecondsBetweenTimes(const QString& debut, const QString& fin);

// The key of a numbered element, as "page12": the prefix followed by the number. The same few
// keys recur in every session, search and site of a history: they share their text.
QString NumberedKey(const QString& prefixe, int numero);

// The local copies of the pages of a search or of a visited page.
class ElementWithCopies
{
public:
    QStringList HTMLlocalColl;   // the copy name of every line, in order, empty ones included
    QString HTMLlocal;           // the last name whose file exists
    QString ListeFichiersLocaux; // identifier list of the names whose file exists
    int NombreCopiesLocales = 0;

    // Its lines name copies, and none of them is on the disk.
    bool copyUnavailable() const
    {
        return NombreCopiesLocales == 0 &&
               std::any_of(HTMLlocalColl.cbegin(), HTMLlocalColl.cend(),
                           [](const QString& name) { return !name.isEmpty(); });
    }

protected:
    // Notes one more existing copy when the file exists; returns whether it does.
    bool noteCopy(const QString& name, const LocalCopyLookup& lookup);
    // Counts again, from the disk, the copies of every name noted so far.
    bool recountCopies(const LocalCopyLookup& lookup);
};

} // namespace keo
