/*
 * Lists the template files of the templates folder, each with the description taken from its first
 * line. Selecting one reads it through TemplateConfig and stores the template's file and picture
 * paths. Init rebuilds the list and reselects the entry matching the stored TemplateFile.
 * NewTemplateChoice remembers five template settings on Open so that Annuler can restore them
 * after any selections. CopyDeliveredTemplates copies in the delivered templates not already
 * present.
 */
#include "ModelsView.h"

#include "NotesFiles.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/KeoError.h"
#include "core/base/Windows1252.h"
#include "core/notes/TemplateConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace keo {
namespace {

// The length of "DESCRIPTION=".
constexpr int kDescriptionKeyLength = 12;

// The first line of a file, without reading the rest; nothing when it cannot be read.
std::optional<QString> firstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most 64 KiB is read, and only up to the first line end.
    QByteArray line = file.readLine(64 * 1024);
    // Both bytes of a CR LF ending are removed.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return decodeWindows1252(line);
}

} // namespace

ModelsView::ModelsView(ErrorHandler& errors, Dialogs& dialogs, TemplateChoice templates)
    : m_errors(errors), m_dialogs(dialogs), m_templates(std::move(templates))
{
}

void ModelsView::Init()
{
    Procedure proc(m_errors, "ModelsViewCtl", "Init");
    m_entries.clear();
    m_selected = -1;
    const QString folder = m_templates.folder();
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QString trimmed = name;
        // Trailing spaces are dropped only for the test; the entry keeps the name as listed. The
        // prefix ignores case and ".txt" does not: "Modele_a.txt " passes and "modele_a.TXT" does
        // not.
        while (trimmed.endsWith(u' '))
            trimmed.chop(1);
        if (!trimmed.startsWith(QStringLiteral("modele_"), Qt::CaseInsensitive) ||
            !trimmed.endsWith(QStringLiteral(".txt")))
            continue;
        const std::optional<QString> line = firstLine(folder + u'/' + name);
        // The first twelve characters are skipped whatever they hold: "DESCRIPTION=Lettre" gives
        // "Lettre". An unreadable file or an empty first line is left out.
        if (line && !line->isEmpty())
            m_entries.append({name, line->mid(kDescriptionKeyLength)});
    }

    const QString current = m_templates.settings().TemplateFile;
    const QString prefix = folder + u'/';
    // A template outside the folder leaves nothing selected, with m_selected at -1.
    if (!current.startsWith(prefix))
        return;
    const QString currentName = current.mid(prefix.size());
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).fileName == currentName) {
            // Selecting re-reads the template file and rewrites the settings from it.
            Select(i);
            return;
        }
    }
}

QStringList ModelsView::descriptions() const
{
    QStringList list;
    for (const TemplateEntry& entry : m_entries)
        list << entry.description;
    return list;
}

bool ModelsView::Select(int index)
{
    Procedure proc(m_errors, "ModelsViewCtl", "ModelesList_Click");
    if (index < 0 || index >= m_entries.size())
        return false;
    // The index is kept even if reading the template fails, and the picture and file then stay as
    // they were.
    m_selected = index;
    const QString name = m_entries.at(index).fileName;
    if (!TemplateConfig(m_errors, m_dialogs, m_templates).Read_File_Modele(name))
        return false;
    const QString folder = m_templates.folder() + u'/';
    const QString& picture = m_templates.settings().TemplatePicture;
    // No picture gives an empty path, not the bare folder.
    m_picture = picture.isEmpty() ? QString() : folder + picture;
    // The full path is stored, and that is what Init compares against.
    m_templates.settings().TemplateFile = folder + name;
    return true;
}

NewTemplateChoice::NewTemplateChoice(ErrorHandler& errors, Dialogs& dialogs,
                                     TemplateChoice templates)
    : m_templates(templates), m_view(errors, dialogs, std::move(templates))
{
}

void NewTemplateChoice::Open()
{
    m_view.Init();
    const AppSettings& s = m_templates.settings();
    // Annuler restores the five settings by position, so their order here must match its order.
    m_remembered = {s.TemplateFile, s.TemplateDescription, s.TemplateExtraitFile,
                    s.TemplateFragmentFile, s.TemplatePicture};
}

void NewTemplateChoice::Annuler()
{
    // Before any Open, the list is empty and nothing is restored.
    if (m_remembered.size() != 5)
        return;
    AppSettings& s = m_templates.settings();
    s.TemplateFile = m_remembered.at(0);
    s.TemplateDescription = m_remembered.at(1);
    s.TemplateExtraitFile = m_remembered.at(2);
    s.TemplateFragmentFile = m_remembered.at(3);
    s.TemplatePicture = m_remembered.at(4);
}

void CopyDeliveredTemplates(ErrorHandler& errors, const TemplateChoice& templates)
{
    Procedure proc(errors, "Config", "CopierModelesLivres");
    const QString delivered = templates.delivered(QStringLiteral("modeles_livres"));
    const QString folder = templates.folder();
    const QStringList names = QDir(delivered).entryList(QDir::Files, QDir::Name);
    // Without delivered files, the templates folder is not created.
    if (names.isEmpty())
        return;
    proc.step(1, [&] { notesfiles::makeFolder(folder); });
    for (const QString& name : names) {
        const QString target = folder + u'/' + name;
        // Existing files are never replaced, so templates already in the folder keep their
        // content.
        if (QFileInfo::exists(target))
            continue;
        proc.step(2, [&] {
            try {
                notesfiles::copyFileReplacing(delivered + u'/' + name, target);
            } catch (const KeoError&) {
                // Copied meanwhile by another program starting at the same time.
                if (!QFileInfo(target).isFile())
                    throw;
            }
        });
    }
}

} // namespace keo
