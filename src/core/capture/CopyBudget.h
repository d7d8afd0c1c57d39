#pragma once

#include "core/base/AppSettings.h"

#include <QString>
#include <QtGlobal>

namespace keo {

// The most KEO reads for a page's local copy: of one resource once inflated, and of the
// whole copy, in bytes.
struct CopyLimits
{
    static constexpr qint64 kMiB = 1024 * 1024;
    qint64 resource = AppSettings::kCopyResourceLimitDefault * kMiB;
    qint64 copy = AppSettings::kCopyLimitDefault * kMiB;
    static CopyLimits of(const AppSettings& settings);
};

// Why a resource is left out of a copy.
enum class LeftOut { No, ResourceTooLarge, CopyFull };

// What one copy takes, resource after resource, within its limits: past a limit a resource
// is left out and the copy goes on without it.
class CopyBudget
{
public:
    explicit CopyBudget(const CopyLimits& limits);
    // The copy's own text: it is the copy, so only the whole copy's limit holds it back.
    bool takeDocument(qint64 size);
    // Counts the resource in when it fits; otherwise says why it stays out.
    LeftOut take(qint64 size);
    const CopyLimits& limits() const { return m_limits; }

private:
    CopyLimits m_limits;
    qint64 m_taken = 0;
};

// The KEO_ERR.LOG line that says a resource of the page's copy was left out, and why.
QString LeftOutNote(LeftOut why, const CopyLimits& limits, const QString& page,
                    const QString& resource);
// The line that says a page's copy was not written, its own text being past the copy's limit.
QString CopyTooLargeNote(const CopyLimits& limits, const QString& page);

} // namespace keo
