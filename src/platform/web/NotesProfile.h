#pragma once

class QWebEngineProfile;

namespace keo {

// The profile of the note-taking window's pages: in memory for the run, with KEO's notes
// script on every page and frame, and no access from the disk to the network. Created on
// first use.
QWebEngineProfile* NotesProfile();

} // namespace keo
