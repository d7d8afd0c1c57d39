#include "FragmentOrigin.h"

#include "NotesFiles.h"
#include "NotesTree.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace keo {
namespace {

const QString kNotModified = QStringLiteral("Cet extrait n'a pas été modifié.");

} // namespace

FragmentOrigin::FragmentOrigin(ErrorHandler& errors, Dialogs& dialogs, const NotesTree& tree,
                               QObject* parent)
    : QObject(parent), m_errors(errors), m_dialogs(dialogs), m_tree(tree)
{
}

QString FragmentOrigin::OrgFragmentBrowse()
{
    Procedure proc(m_errors, "DropTree", "FragProp1_OrgFragmentBrowse");
    // The record is null when the selected key has no fragment, for example a heading node.
    const Fragment* r = m_tree.record(m_tree.selectedKey());
    if (!r)
        return QString();
    const QString org = r->FragmentFileName + QStringLiteral(".org");
    if (!QFileInfo::exists(org)) {
        m_dialogs.information(kNotModified, QStringLiteral("Attention"));
        return QString();
    }
    // The prefix is put in front of the raw path; it is not built as a QUrl.
    return QStringLiteral("file://") + org;
}

bool FragmentOrigin::OrgFragmentReload()
{
    Procedure proc(m_errors, "DropTree", "FragProp1_OrgFragmentReload");
    const Fragment* r = m_tree.record(m_tree.selectedKey());
    if (!r)
        return false;
    const QString path = r->FragmentFileName;
    const QString org = path + QStringLiteral(".org");
    if (!QFileInfo::exists(org)) {
        m_dialogs.information(kNotModified, QStringLiteral("Attention"));
        return false;
    }
    const DialogAnswer answer = m_dialogs.message(
        {QStringLiteral("Attention"),
         QStringLiteral("Tous les changements apportés à cet extrait seront perdus. Etes-vous sûr "
                        "de vouloir poursuivre ?"),
         DialogIcon::Critical, DialogButtons::OkCancel, DialogAnswer::Cancel});
    if (answer != DialogAnswer::Ok)
        return false;
    // The current file is removed first because QFile::rename does not replace an existing file.
    if (!proc.step(1, [&] { notesfiles::removeFileIfAny(path); }))
        return false;
    if (!proc.step(2, [&] {
            QFile file(org);
            // errno is cleared so that any error reported reflects only this rename.
            errno = 0;
            if (!file.rename(path))
                throw KeoError::fromFile(file, errno);
        }))
        return false;
    // The .org file is now gone, so a later browse or reload reports that the fragment was not
    // modified.
    Q_EMIT FragmentReload(path);
    return true;
}

void FragmentOrigin::ViewFragmentPage()
{
    Procedure proc(m_errors, "DropTree", "FragProp1_ViewFragmentPage");
    const Fragment* r = m_tree.record(m_tree.selectedKey());
    if (!r)
        return;
    QString proto, folder, name, ext;
    // "about:blank" and a path ending in a separator give no page; only the name and extension are
    // emitted, without the folder.
    if (Fragment::CrackFileUrl(r->LocalDocFileName, proto, folder, name, ext) && !name.isEmpty()) {
        Q_EMIT ViewLocalPage(name + ext);
        return;
    }
    m_dialogs.information(QStringLiteral("Cet extrait ne provient pas d'une copie locale."),
                          QStringLiteral("Attention"));
}

} // namespace keo
