/*
 * Builds a synthetic user folder whose whole content follows from one seed. A Writer draws every
 * random choice from a single Mersenne Twister, so the same seed and the same order of calls give
 * the same bytes: sentences of French words, HTML pages grown to a target size, and blocks of
 * random bytes. generateUserFolder creates html/ and, for each page, writes a stamped .htm page
 * and a .img folder of 2 to 4 image files. It also appends one line per page to a trace buffer and
 * a history buffer, written last as NAME.csv and NAME_Histo.csv. runTool runs an external program
 * in a folder and throws unless it exits normally with code 0.
 */
#include "UserFolderGenerator.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <array>
#include <cstring>
#include <random>
#include <stdexcept>

namespace keo::bench {
namespace {

// 64 words, several with accented letters that take more than one byte in UTF-8.
const std::array<const char*, 64> kWords{
    "le",           "la",           "les",        "des",        "une",       "un",
    "et",           "de",           "du",         "en",         "pour",      "dans",
    "sur",          "avec",         "par",        "qui",        "que",       "est",
    "sont",         "était",        "ont",        "volcan",     "éruption",  "lave",
    "magma",        "cratère",      "Vésuve",     "Pompéi",     "romain",    "siècle",
    "histoire",     "recherche",    "élèves",     "professeur", "classe",    "exposé",
    "géographie",   "montagne",     "île",        "océan",      "climat",    "énergie",
    "chaleur",      "roche",        "terre",      "plaque",     "séisme",    "Islande",
    "Italie",       "Hawaï",        "population", "ville",      "ancienne",  "célèbre",
    "observation",  "scientifique", "mesure",     "activité",   "dangereux", "surveillance",
    "documentaire", "image",        "carte",      "définition"};

// Every draw goes through m_random; calling sentence, page, noise or pick in another order changes
// everything drawn after it.
class Writer
{
public:
    explicit Writer(unsigned seed) : m_random(seed) {}

    // Draws 6 to 18 words. Only an ASCII lowercase first byte is capitalised, so a sentence
    // opening on "éruption" or "île" keeps its lowercase letter. It ends with ", " one time in
    // six, otherwise with ". ".
    QByteArray sentence()
    {
        QByteArray text;
        const int words = pick(6, 18);
        for (int i = 0; i < words; ++i) {
            if (i)
                text += ' ';
            // kWords.size() - 1 is 63, so any of the 64 words can be drawn.
            text += kWords[static_cast<size_t>(pick(0, kWords.size() - 1))];
        }
        if (text[0] >= 'a' && text[0] <= 'z')
            text[0] = static_cast<char>(text[0] - 'a' + 'A');
        text += pick(0, 5) == 0 ? ", " : ". ";
        return text;
    }

    // Paragraphs are added while the page is shorter than targetSize, so the result overshoots it
    // by up to one paragraph plus the closing tags.
    QByteArray page(int number, int images, int targetSize)
    {
        QByteArray html = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=utf-8\"><title>Page " +
                          QByteArray::number(number) + "</title></head><body>\r\n";
        int paragraph = 0;
        while (html.size() < targetSize) {
            html += "<p class=\"texte\">";
            const int sentences = pick(3, 9);
            for (int i = 0; i < sentences; ++i)
                html += sentence();
            html += "<a href=\"http://www.exemple.fr/volcans/page" +
                    QByteArray::number(pick(1, 5000)) + ".html\">en savoir plus</a></p>\r\n";
            // With images = 3, tags follow paragraphs 4, 8 and 12; paragraph 16 gives 16 / 4 = 4 >
            // 3, so no tag. A short page may carry fewer tags than images.
            if (++paragraph % 4 == 0 && paragraph / 4 <= images)
                html += "<img src=\"image" + QByteArray::number(paragraph / 4) + ".jpg\">\r\n";
        }
        return html + "</body></html>\r\n";
    }

    // Filled four bytes at a time with raw generator output, so the block does not compress.
    QByteArray noise(int size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i + 4 <= size; i += 4) {
            const std::uint32_t value = m_random();
            memcpy(bytes.data() + i, &value, 4);
        }
        return bytes;
    }

    // Both bounds are inclusive. The distribution is built anew on each call, so all state stays
    // in m_random.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    std::mt19937 m_random;
};

} // namespace

GeneratedFolder generateUserFolder(const QString& folder, const QString& name, int pages,
                                   unsigned seed)
{
    GeneratedFolder made;
    // Truncates any existing file. It throws with the path when the file cannot be opened or not
    // every byte was written, and it counts only the files that were fully written.
    const auto write = [&](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + path.toStdString());
        ++made.files;
        made.bytes += bytes.size();
    };

    Writer writer(seed);
    const QString html = folder + QStringLiteral("/html");
    if (!QDir().mkpath(html))
        throw std::runtime_error("cannot create " + html.toStdString());

    // Trace and history open with the same two lines: the version line and the user's name.
    QByteArray trace = "version 4.3\r\n" + name.toUtf8() + "\r\n";
    QByteArray histo = trace;
    // Page 0 gives 260101_080000. Page 61 gives month 1+61/400%12 = 01, day 1+61/20%28 = 04, hour
    // 8+61/60%10 = 09, minute 61%60 = 01 and second 427%60 = 07, so 260104_090107.
    for (int page = 0; page < pages; ++page) {
        // Time stamps YYMMDD_hhmmss, as local copies are named.
        const QByteArray stamp = QStringLiteral("26%1%2_%3%4%5")
                                     .arg(1 + page / 400 % 12, 2, 10, QLatin1Char('0'))
                                     .arg(1 + page / 20 % 28, 2, 10, QLatin1Char('0'))
                                     .arg(8 + page / 60 % 10, 2, 10, QLatin1Char('0'))
                                     .arg(page % 60, 2, 10, QLatin1Char('0'))
                                     .arg(page * 7 % 60, 2, 10, QLatin1Char('0'))
                                     .toLatin1();
        // Drawn once and used both for the image tags in the page and for the number of image
        // files.
        const int images = writer.pick(2, 4);
        write(html + u'/' + QString::fromLatin1(stamp) + QStringLiteral(".htm"),
              writer.page(page, images, writer.pick(40000, 60000)));
        const QString imageFolder =
            html + u'/' + QString::fromLatin1(stamp) + QStringLiteral(".img");
        QDir().mkpath(imageFolder);
        int left = writer.pick(40000, 60000);
        for (int image = 1; image <= images; ++image) {
            // With left = 50000 and 3 images: 50000/3 = 16666, then 33334/2 = 16667, and the last
            // takes the remaining 16667, for a total of 50000.
            const int size = image == images ? left : left / (images - image + 1);
            left -= size;
            write(imageFolder + QStringLiteral("/image%1.jpg").arg(image), writer.noise(size));
        }
        // The page number in the URL is the loop index, starting at 0.
        trace += "\"13\",\"" + stamp + "\",\"1\",\"http://www.exemple.fr/volcans/page" +
                 QByteArray::number(page) + ".html\"\r\n";
        // History entries are numbered from 1 and name the local copy stamp.htm.
        histo += "\"" + QByteArray::number(page + 1) + "\",\"P\",\"" + stamp + ".htm\",\"Page " +
                 QByteArray::number(page) + "\"\r\n";
    }
    // Both CSV files are written after the loop, so a throw inside it leaves neither on disk.
    write(folder + u'/' + name + QStringLiteral(".csv"), trace);
    write(folder + u'/' + name + QStringLiteral("_Histo.csv"), histo);
    return made;
}

// No timeout. The tool's output appears on this process's channels. A start failure, a crash or a
// nonzero exit code all throw.
void runTool(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " failed");
}

} // namespace keo::bench
