#pragma once

#include <QIcon>

namespace keo {

// The pictures of the note-taking window's toolbar.
enum class DigestImage { Fermer, HistoriqueSeul, HistoriqueEtNotes, NotesSeules, Naviguer, Aide };

QIcon digestIcon(DigestImage image);

} // namespace keo
