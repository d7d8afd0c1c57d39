#include "FragsTreeText.h"

#include "FragmentsFile.h"
#include "NotesNode.h"
#include "NotesTree.h"
#include "core/base/ErrorHandler.h"
#include "core/base/TextFile.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace keo {
namespace {

using fragmentsfile::kDocument;
using fragmentsfile::kDocumentEnd;
using fragmentsfile::kFragment;
using fragmentsfile::kFragmentEnd;

// Leading and trailing spaces only, as the file's readers always trimmed.
QString trimSpaces(const QString& line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && line.at(start) == u' ')
        ++start;
    while (end > start && line.at(end - 1) == u' ')
        --end;
    return line.mid(start, end - start);
}

// Reads a text line by line as FirstLine does, without copying the rest of the text at each
// line: a file of many lines is read in one pass.
class LineCursor
{
public:
    explicit LineCursor(const QString& text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    QString next()
    {
        if (atEnd())
            return QString();
        const qsizetype lf = m_text.indexOf(u'\n', m_pos);
        QString line;
        if (lf < 0) {
            line = m_text.mid(m_pos);
            m_pos = m_text.size();
        } else {
            qsizetype end = lf;
            if (end > m_pos && m_text.at(end - 1) == u'\r')
                --end;
            line = m_text.mid(m_pos, end - m_pos);
            m_pos = lf + 1;
        }
        return line;
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

// Name and extension of a path; empty when it does not split.
QString bareName(const QString& path)
{
    QString proto, folder, name, ext;
    Fragment::CrackFileUrl(path, proto, folder, name, ext);
    return name + ext;
}

void appendLine(QString& out, const QString& line)
{
    out += line;
    out += kCrLf;
}

// Every file of the notes lies in the html folder: a line that holds a folder (a path of the
// other platform, or one edited by hand) keeps only its last name.
QString inHtmlFolder(const QString& htmlFolder, const QString& line)
{
    const qsizetype slash = std::max(line.lastIndexOf(u'/'), line.lastIndexOf(u'\\'));
    return htmlFolder + line.mid(slash + 1);
}

// The lines of a fragment after its opening line.
void readFragment(LineCursor& lines, const QString& htmlFolder, NotesNode* n)
{
    Fragment& r = n->record;
    r.FragmentLabel = lines.next();
    n->text = r.FragmentLabel;
    n->image = NotesTree::FragmentImage;
    r.FragmentFileName = inHtmlFolder(htmlFolder, lines.next());
    const QString local = lines.next();
    r.LocalDocFileName = local == kAboutBlank ? local : inHtmlFolder(htmlFolder, local);
    r.OriginalDocURL = lines.next();
    lines.next(); // "</Fragment>", not examined
}

// The document whose title is the next line, last among the children of `parent`, and now
// the innermost of those being read.
void addDocument(NotesTree& tree, LineCursor& lines, std::vector<NotesNode*>& open,
                 NotesNode* parent)
{
    auto doc = std::make_unique<NotesNode>();
    doc->key = tree.GetNewDocumentKey();
    doc->text = lines.next();
    doc->image = NotesTree::DocumentImage;
    doc->parent = parent;
    open.push_back(doc.get());
    parent->children.push_back(std::move(doc));
}

// The tree a text of fragments.txt describes, under an invisible top node; the keys are new
// keys of `tree`.
std::unique_ptr<NotesNode> parseFragsText(NotesTree& tree, const QString& text,
                                          const QString& htmlFolder)
{
    LineCursor lines(text);
    auto root = std::make_unique<NotesNode>();
    std::vector<NotesNode*> open; // the documents being read, innermost last
    for (;;) {
        if (open.empty()) {
            QString line;
            while (line.isEmpty() && !lines.atEnd())
                line = trimSpaces(lines.next());
            if (line.isEmpty())
                break;
            if (line == kDocument) {
                addDocument(tree, lines, open, root.get());
            } else if (line == kFragment) {
                // The roots are documents: a fragment outside any document is passed over.
                NotesNode stray;
                readFragment(lines, htmlFolder, &stray);
            }
            // Any other line outside a document is passed over.
            continue;
        }
        // A text that ends inside a document ends the read; the document keeps its content.
        if (lines.atEnd())
            break;
        const QString line = lines.next();
        if (line == kDocumentEnd) {
            open.pop_back();
        } else if (line == kDocument) {
            addDocument(tree, lines, open, open.back());
        } else if (line == kFragment) {
            auto fragment = std::make_unique<NotesNode>();
            fragment->key = tree.GetNewFragmentKey();
            fragment->parent = open.back();
            readFragment(lines, htmlFolder, fragment.get());
            open.back()->children.push_back(std::move(fragment));
        }
    }
    return root;
}

void appendFragment(const NotesNode* n, QString& out)
{
    const Fragment& r = n->record;
    QString proto, folder, name, ext;
    const QString local = Fragment::CrackFileUrl(r.LocalDocFileName, proto, folder, name, ext)
                              ? name + ext
                              : r.LocalDocFileName;
    appendLine(out, kFragment);
    appendLine(out, r.FragmentLabel);
    appendLine(out, bareName(r.FragmentFileName));
    appendLine(out, local);
    appendLine(out, r.OriginalDocURL);
    appendLine(out, kFragmentEnd);
}

// The block of a node: a document with everything below it, or a fragment.
void appendBlock(const NotesNode* top, QString& out)
{
    if (!top->isDocument()) {
        appendFragment(top, out);
        return;
    }
    std::vector<std::pair<const NotesNode*, std::size_t>> open;
    appendLine(out, kDocument);
    appendLine(out, top->text);
    open.emplace_back(top, 0);
    while (!open.empty()) {
        auto& [n, next] = open.back();
        if (next == n->children.size()) {
            appendLine(out, kDocumentEnd);
            open.pop_back();
            continue;
        }
        const NotesNode* child = n->children[next++].get();
        if (child->isDocument()) {
            appendLine(out, kDocument);
            appendLine(out, child->text);
            open.emplace_back(child, 0);
        } else {
            appendFragment(child, out);
        }
    }
}

} // namespace

FragsTreeText::FragsTreeText(ErrorHandler& errors) : m_errors(errors) {}

QString FragsTreeText::FirstLine(QString& text)
{
    const qsizetype lf = text.indexOf(u'\n');
    if (lf < 0) {
        QString line = text;
        text.clear();
        return line;
    }
    qsizetype end = lf;
    if (end > 0 && text.at(end - 1) == u'\r')
        --end;
    QString line = text.left(end);
    text.remove(0, lf + 1);
    return line;
}

// --- Writing ---

QString FragsTreeText::SerializeFragsTree(const NotesTree& tree) const
{
    Procedure proc(m_errors, "DropTree", "SerializeFragsTree");
    QString out;
    for (const auto& root : tree.topNode().children)
        appendBlock(root.get(), out);
    return out;
}

QString FragsTreeText::SerializeFragsTree2(const NotesTree& tree, const QString& key) const
{
    Procedure proc(m_errors, "DropTree", "SerializeFragsTree2");
    QString out;
    if (const NotesNode* n = tree.findNode(key))
        appendBlock(n, out);
    return out;
}

// --- Reading ---

void FragsTreeText::RebuildFragsTree(NotesTree& tree, const QString& text) const
{
    if (text.isEmpty())
        return;
    Procedure proc(m_errors, "DropTree", "RebuildFragsTree");
    tree.replaceDocuments(parseFragsText(tree, text, tree.htmlFolder()));
}

} // namespace keo
