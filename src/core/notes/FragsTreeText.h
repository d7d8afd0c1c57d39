#pragma once

#include <QString>

namespace keo {

class ErrorHandler;
class NotesTree;

// The notes tree as the text of fragments.txt: each document a block of its title and of the
// blocks below it, each fragment a block of its label and file names. A tree rebuilt from a
// text takes fresh keys; the text keeps none.
class FragsTreeText
{
public:
    explicit FragsTreeText(ErrorHandler& errors);

    // The whole tree, without the final line end the file adds.
    QString SerializeFragsTree(const NotesTree& tree) const;
    // The block of one node: a document with everything below it, or a fragment.
    QString SerializeFragsTree2(const NotesTree& tree, const QString& key) const;
    // Replaces the tree with the content of a text; an empty text leaves it unchanged.
    void RebuildFragsTree(NotesTree& tree, const QString& text) const;
    // The text up to the first line end, removed from the text with its line end.
    static QString FirstLine(QString& text);

private:
    ErrorHandler& m_errors;
};

} // namespace keo
