#pragma once

#include "HistoLines.h"

#include <QString>

namespace keo {

// The history file: "version 4.3", the user's name, then one record per history line, every
// field quoted: "Ident","S"|"M"|"O", then the fields of its kind. The readers and writers are
// operations of Histo (HistoFile.cpp); this is the record layout they share.
namespace histofile {

inline const QString kKindSession = QStringLiteral("O");
inline const QString kKindMoteur = QStringLiteral("M");
inline const QString kKindSite = QStringLiteral("S");

// How many fields follow the kind letter in the current layout; 0 for an unknown kind.
int fieldsAfterKind(const QString& kind);
// Among those fields, the one that names the local copy of the page; -1 when there is none.
int localCopyField(const QString& kind);

// The record of a line, without its line end. A double quote inside a value becomes an
// apostrophe: the layout has no escape for it.
QString record(const HistoLine& line);

} // namespace histofile
} // namespace keo
