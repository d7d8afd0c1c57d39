/*
 * Reads objects out of a CHM help file through chmlib. open first checks the ITSF header's section
 * offsets against the file's real size and only then calls chm_open; read resolves a path and
 * copies the whole object into a byte array; paths lists every entry that is not a directory. The
 * archive owns the chmFile handle and closes it when destroyed.
 */
#include "ChmArchive.h"

#include <QFile>
#include <QSet>
#include <QtEndian>
#include <chm_lib.h>

namespace keo {

namespace {

// More than any help page or picture; a larger size is a damaged directory.
constexpr quint64 kLargestObject = quint64(256) * 1024 * 1024;

// chm_enumerate callback; names ending in '/' are directories and are skipped, and enumeration
// always continues.
int addPath(chmFile*, chmUnitInfo* unit, void* context)
{
    auto* paths = static_cast<QStringList*>(context);
    const QString path = QString::fromUtf8(unit->path);
    if (!path.endsWith(u'/'))
        paths->append(path);
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

bool ChmArchive::headerLooksWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const quint64 size = quint64(file.size());
    // 0x58 bytes cover both sections; 0x60 adds the content offset that longer headers carry.
    const QByteArray header = file.read(0x60);
    if (header.size() < 0x58 || !header.startsWith("ITSF"))
        return false;
    auto at = [&header](int offset) {
        return qFromLittleEndian<quint64>(header.constData() + offset);
    };
    // The two header sections (file size record, directory), then where the content begins.
    for (int section : {0x38, 0x48}) {
        const quint64 offset = at(section);
        const quint64 length = at(section + 8);
        // offset is checked first so size - offset cannot wrap, and the subtraction keeps offset +
        // length from overflowing: size 1000, offset 900, length 200 gives 200 > 100, refused.
        if (offset > size || length > size - offset)
            return false;
    }
    // A header of 0x58 to 0x5F bytes has no content offset and passes.
    return header.size() < 0x60 || at(0x58) <= size;
}

std::unique_ptr<ChmArchive> ChmArchive::open(const QString& path)
{
    // chmlib trusts the header; a file cut short is refused before it reads one.
    if (!headerLooksWhole(path))
        return nullptr;
    chmFile* file = chm_open(QFile::encodeName(path).constData());
    if (!file)
        return nullptr;
    return std::unique_ptr<ChmArchive>(new ChmArchive(file));
}

ChmArchive::~ChmArchive()
{
    chm_close(m_file);
}

std::optional<QByteArray> ChmArchive::read(const QString& path) const
{
    const QByteArray name = path.toUtf8();
    if (name.size() > CHM_MAX_PATHLEN)
        return std::nullopt;
    chmUnitInfo unit{};
    if (chm_resolve_object(m_file, name.constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // Checked before the buffer is allocated from this length.
    if (unit.length > kLargestObject)
        return std::nullopt;
    QByteArray data(qsizetype(unit.length), Qt::Uninitialized);
    // An empty object is returned without asking chmlib to copy anything.
    if (unit.length == 0)
        return data;
    const LONGINT64 got = chm_retrieve_object(
        m_file, &unit, reinterpret_cast<unsigned char*>(data.data()), 0, LONGINT64(unit.length));
    // A short copy is a failure; partial data is never returned.
    if (got != LONGINT64(unit.length))
        return std::nullopt;
    return data;
}

QStringList ChmArchive::paths() const
{
    QStringList paths;
    chm_enumerate(m_file, CHM_ENUMERATE_ALL, &addPath, &paths);
    // Each path appears once in the result.
    paths.removeDuplicates();
    return paths;
}

} // namespace keo
