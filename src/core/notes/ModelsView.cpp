#include "ModelsView.h"

#include "NotesFiles.h"
#include "core/base/KeoError.h"
#include "core/base/Windows1252.h"
#include "core/notes/TemplateConfig.h"
#include "core/shell/AppState.h"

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
    QByteArray line = file.readLine(64 * 1024);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return decodeWindows1252(line);
}

QString templatesFolderOf(AppState& app)
{
    const QString& folder = app.settings.TemplatesFolder;
    return folder.isEmpty() ? app.inAppFolder(QStringLiteral("modeles")) : folder;
}

} // namespace

ModelsView::ModelsView(AppState& app) : m_app(app) {}

QString ModelsView::templatesFolder() const
{
    return templatesFolderOf(m_app);
}

void ModelsView::Init()
{
    Procedure proc(m_app.errors(), "ModelsViewCtl", "Init");
    m_entries.clear();
    m_selected = -1;
    const QString folder = templatesFolder();
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QString trimmed = name;
        while (trimmed.endsWith(u' '))
            trimmed.chop(1);
        if (!trimmed.startsWith(QStringLiteral("modele_"), Qt::CaseInsensitive) ||
            !trimmed.endsWith(QStringLiteral(".txt")))
            continue;
        const std::optional<QString> line = firstLine(folder + u'/' + name);
        if (line && !line->isEmpty())
            m_entries.append({name, line->mid(kDescriptionKeyLength)});
    }

    const QString current = m_app.settings.TemplateFile;
    const QString prefix = folder + u'/';
    if (!current.startsWith(prefix))
        return;
    const QString currentName = current.mid(prefix.size());
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).fileName == currentName) {
            Select(i);
            return;
        }
    }
}

QStringList ModelsView::descriptions() const
{
    QStringList list;
    for (const ModeleEntry& entry : m_entries)
        list << entry.description;
    return list;
}

bool ModelsView::Select(int index)
{
    Procedure proc(m_app.errors(), "ModelsViewCtl", "ModelesList_Click");
    if (index < 0 || index >= m_entries.size())
        return false;
    m_selected = index;
    const QString name = m_entries.at(index).fileName;
    if (!TemplateConfig(m_app).Read_File_Modele(name))
        return false;
    const QString folder = templatesFolder() + u'/';
    const QString& picture = m_app.settings.TemplatePicture;
    m_picture = picture.isEmpty() ? QString() : folder + picture;
    m_app.settings.TemplateFile = folder + name;
    return true;
}

NewModeleChoice::NewModeleChoice(AppState& app) : m_app(app), m_view(app) {}

void NewModeleChoice::Open()
{
    m_view.Init();
    const AppSettings& s = m_app.settings;
    m_remembered = {s.TemplateFile, s.TemplateDescription, s.TemplateExtraitFile,
                    s.TemplateFragmentFile, s.TemplatePicture};
}

void NewModeleChoice::Annuler()
{
    if (m_remembered.size() != 5)
        return;
    AppSettings& s = m_app.settings;
    s.TemplateFile = m_remembered.at(0);
    s.TemplateDescription = m_remembered.at(1);
    s.TemplateExtraitFile = m_remembered.at(2);
    s.TemplateFragmentFile = m_remembered.at(3);
    s.TemplatePicture = m_remembered.at(4);
}

void CopierModelesLivres(AppState& app)
{
    Procedure proc(app.errors(), "Config", "CopierModelesLivres");
    const QString delivered = app.inAppFolder(QStringLiteral("modeles_livres"));
    const QString folder = templatesFolderOf(app);
    const QStringList names = QDir(delivered).entryList(QDir::Files, QDir::Name);
    if (names.isEmpty())
        return;
    proc.step(1, [&] { notesfiles::makeFolder(folder); });
    for (const QString& name : names) {
        const QString target = folder + u'/' + name;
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
