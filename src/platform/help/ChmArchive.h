#pragma once

#include "core/help/HelpArchive.h"

#include <memory>

struct chmFile;

namespace keo {

// A compiled help file read with chmlib. Open only while it is used.
class ChmArchive final : public HelpArchive
{
public:
    // Nothing when the file is missing, is not a compiled help file or is cut short.
    static std::unique_ptr<ChmArchive> open(const QString& path);
    ~ChmArchive() override;

    ChmArchive(const ChmArchive&) = delete;
    ChmArchive& operator=(const ChmArchive&) = delete;

    std::optional<QByteArray> read(const QString& path) const override;
    QStringList paths() const override;

    // Whether the file's header describes a file that is all there.
    static bool headerLooksWhole(const QString& path);

private:
    explicit ChmArchive(chmFile* file) : m_file(file) {}
    chmFile* m_file;
};

} // namespace keo
