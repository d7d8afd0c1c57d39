/*
 * Counts the bytes of a page's local copy against two limits, built from settings given in
 * mebibytes, and writes the log lines for what stays out. A CopyBudget keeps one running total;
 * takeDocument and take add to it only when they accept, so a refused item costs nothing and a
 * later, smaller one may still fit.
 */
#include "CopyBudget.h"

namespace keo {

namespace {

constexpr qint64 kMiB = CopyLimits::kMiB;

QString megabytes(qint64 bytes)
{
    // Whole mebibytes rounded down: 1.5 MiB reads "1 Mo".
    return QString::number(bytes / kMiB) + QStringLiteral(" Mo");
}

} // namespace

CopyLimits CopyLimits::of(const AppSettings& settings)
{
    return {settings.CopyResourceLimit * kMiB, settings.CopyLimit * kMiB};
}

CopyBudget::CopyBudget(const CopyLimits& limits) : m_limits(limits) {}

bool CopyBudget::takeDocument(qint64 size)
{
    // A total exactly at the limit still fits.
    if (m_taken + size > m_limits.copy)
        return false;
    m_taken += size;
    return true;
}

LeftOut CopyBudget::take(qint64 size)
{
    // The resource limit is checked first, so an oversized resource is reported as too large even
    // when the copy is also full.
    if (size > m_limits.resource)
        return LeftOut::ResourceTooLarge;
    if (m_taken + size > m_limits.copy)
        return LeftOut::CopyFull;
    m_taken += size;
    return LeftOut::No;
}

QString LeftOutNote(LeftOut why, const CopyLimits& limits, const QString& page,
                    const QString& resource)
{
    const QString reason = why == LeftOut::ResourceTooLarge
                               ? QStringLiteral("plus de ") + megabytes(limits.resource) +
                                     QStringLiteral(" une fois décompressé")
                               : QStringLiteral("la copie dépasserait ") + megabytes(limits.copy);
    return QStringLiteral("Copie de la page ") + page + QStringLiteral(" : ") + resource +
           QStringLiteral(" est laissé hors de la copie, ") + reason + u'.';
}

QString CopyTooLargeNote(const CopyLimits& limits, const QString& page)
{
    return QStringLiteral("Copie de la page ") + page +
           QStringLiteral(" non écrite : elle dépasserait ") + megabytes(limits.copy) + u'.';
}

} // namespace keo
