#pragma once

#include "Fragment.h"
#include "TemplateChoice.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace keo {

class Dialogs;
class ErrorHandler;
struct UserFolder;

// A document of the notes laid out through the current template: the user's working copies
// of the two patterns, the patterns held in memory, and the digest.
class Digest
{
public:
    Digest(ErrorHandler& errors, Dialogs& dialogs, TemplateChoice templates,
           const UserFolder& user);

    // Copies the current template's patterns into the user's html folder, and the initial
    // digest when the user has none.
    void Extrait_Fragment_Digest_File();
    // Refreshes the working copies and reads the BODY content of both patterns.
    void relire_frag_extrait_templates();

    // The HTML page of a document from its listing (AssembleFragments).
    QString GenerateHTML(const QString& title, const QList<Fragment>& Frags);
    // Writes that page to the user's digest.htm, as the note-taking window does when a
    // document is selected; false, after its message, when the file cannot be written.
    bool WriteDigest(const QString& title, const QList<Fragment>& Frags);

    const QString& NotePattern() const { return m_note; }
    const QString& ExtraitPattern() const { return m_extrait; }

    // What a fragment file gives to the digest: the text inside its upper-case BODY element,
    // or the whole file when that is empty or missing. A file that begins with FF FE is
    // UTF-16 little-endian.
    static QString FragmentContent(const QByteArray& fileBytes);

private:
    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    TemplateChoice m_templates;
    const UserFolder& m_user;
    QString m_note;
    QString m_extrait;
};

} // namespace keo
