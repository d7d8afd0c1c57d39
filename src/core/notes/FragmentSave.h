#pragma once

#include <QString>
#include <functional>

namespace keo {

class ErrorHandler;

// The files the note-taking window writes for the fragment being edited: the pre-edit copy
// (".org"), kept once, and the comment (".cmt"), rewritten whole each time the fragment is
// left.
namespace fragmentsave {

// The fragment file an editor's document address names ("file:" address or path); empty
// when the address is empty or the file does not exist (nothing to save then).
QString FragmentPath(const QString& editorAddress);

// The comment of a fragment as its file holds it (CR LF between lines); empty when the
// comment file is missing.
QString ReadComment(const QString& fragmentPath);

} // namespace fragmentsave

// SaveFragIfDirty: when the editor holds an existing fragment file, keeps its pre-edit copy
// the first time it was changed, lets the editor write the document (`saveEditor`, given the
// fragment's path, throws KeoError when it fails), then writes the comment file, with CR LF
// between lines and no line end added. Failures go to the uniform handler. Returns whether
// there was a fragment to save.
bool SaveFragIfDirty(ErrorHandler& errors, const QString& editorAddress, bool dirty,
                     const std::function<void(const QString& path)>& saveEditor,
                     const QString& comment);

} // namespace keo
