#pragma once

#include <QString>

namespace keo {

// The settings read from KEO.ini at start-up; every other part reads them here.
struct AppSettings
{
    QString UsersFolder;
    QString PubFolder;
    QString BaseFolder;
    QString TemplatesFolder;
    QString StartingURL;
    bool SavePage = true;
    bool ReloadPage = false;
    // The most KEO reads for a page's local copy, in MiB: of one resource once inflated, and
    // of the whole copy.
    static constexpr int kCopyResourceLimitDefault = 20;
    static constexpr int kCopyLimitDefault = 200;
    int CopyResourceLimit = kCopyResourceLimitDefault;
    int CopyLimit = kCopyLimitDefault;
    // The free space, in MiB, that downloads and page copies leave on the users folder's disk.
    static constexpr int kDiskReserveDefault = 1024;
    int DiskReserveMiB = kDiskReserveDefault;
    // How long, in seconds, a change of a shared file waits for another program's lock: longer
    // than a lock left by a program that ended takes to be known as such.
    static constexpr int kLockWaitDefault = 30;
    int LockWaitSeconds = kLockWaitDefault;
    bool AutoArchive = false;
    // Clear text in upper case, or a salted hash "pbkdf2$..." that KEO wrote itself.
    QString AdminCode;
    QString TraceModeDefault;
    QString TraceMode;
    QString TemplateFile;
    QString TemplateDescription;
    QString TemplateExtraitFile;
    QString TemplateFragmentFile;
    QString TemplatePicture;
};

} // namespace keo
