#pragma once

#include <QString>
#include <QtGlobal>

namespace keo {

// The viewer that shows a topic of a help file: the program's help window, or a test
// double. A failure of the viewer itself is thrown as a KeoError.
class HelpDisplay
{
public:
    struct Result
    {
        // False when the file could not be read as a help file.
        bool shown = false;
        qint32 handle = 0;
    };

    virtual ~HelpDisplay() = default;

    virtual Result showTopic(const QString& file, int topic) = 0;
    // Closes every help window the program opened.
    virtual void closeAll() = 0;
};

} // namespace keo
