#pragma once

namespace keo {

// The numbered topics of KEO's help file, one per kind of window (help/contextes.h names them
// for the help compiler).
namespace helptopic {
constexpr int kAdministration = 10000;
constexpr int kArchives = 10100;
constexpr int kTrace = 10200;
constexpr int kMainWindow = 11000;
constexpr int kNavigation = 12000;
constexpr int kInternetWindows = 12100;
constexpr int kDownloads = 12200;
constexpr int kHistory = 13000;
constexpr int kNotes = 15000;
constexpr int kEditor = 15300;
constexpr int kTemplates = 15400;
constexpr int kHelp = 16000;
} // namespace helptopic

} // namespace keo
