#pragma once

#include "Fragment.h"

#include <QString>
#include <memory>
#include <vector>

namespace keo {

// One node of the notes tree. The invisible top node holds the root documents.
struct NotesNode
{
    NotesNode() = default;
    NotesNode(const NotesNode&) = delete;
    NotesNode& operator=(const NotesNode&) = delete;
    // Iterative, so that a tree nested very deep is released without exhausting the stack.
    ~NotesNode();

    bool isDocument() const { return image != 2; }

    QString key;
    QString text;
    int image = 1;
    bool expanded = false;
    Fragment record; // fragment nodes only
    NotesNode* parent = nullptr;
    std::vector<std::unique_ptr<NotesNode>> children;
    // Where the node was last seen among its siblings; checked before use.
    mutable int rowHint = 0;
};

// Visits a subtree in pre-order without recursion; `visit` returns false to skip a node's
// children.
template <class Visit> void visitPreOrder(NotesNode* top, Visit&& visit)
{
    std::vector<NotesNode*> pending{top};
    while (!pending.empty()) {
        NotesNode* n = pending.back();
        pending.pop_back();
        if (!visit(n))
            continue;
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            pending.push_back(it->get());
    }
}

} // namespace keo
