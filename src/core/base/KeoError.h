#pragma once

#include <QFileDevice>
#include <QString>
#include <stdexcept>

namespace keo {

// The classic error numbers that KEO's messages and error log show.
namespace ErrorNumber {
constexpr int InvalidArgument = 5;
constexpr int FileNotFound = 53;
constexpr int DeviceIO = 57;
constexpr int DiskFull = 61;
constexpr int PastEndOfFile = 62;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int BadFileFormat = 321;
} // namespace ErrorNumber

// A failed step: what the uniform error handler reports and asks about.
class KeoError : public std::runtime_error
{
public:
    KeoError(int number, const QString& description);

    int number() const { return m_number; }
    const QString& description() const { return m_description; }

    // The error of a failed file operation, with the number the system errno gives.
    static KeoError fromFile(const QFileDevice& file, int savedErrno);
    static KeoError fromErrno(int savedErrno, const QString& path);

private:
    int m_number;
    QString m_description;
};

// The classic description of an error number, as the messages show it.
QString errorDescription(int number);

} // namespace keo
