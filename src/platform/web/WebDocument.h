#pragma once

#include <QString>
#include <QStringList>

namespace keo {

// What KEO knows of one document of a browser window, the page or one of its frames, as its
// watching script reported it.
struct WebDocument
{
    QString key;  // unique for the run
    QString path; // empty for the page; "1", "1/0"... the frame indexes down from the page
    QString url;
    QString type; // the MIME type
    QString name; // the name of the frame that holds it
    bool frameset = false;
    int frames = 0;
    QStringList links; // absolute addresses, in document order

    bool isTop() const { return path.isEmpty(); }
    bool isHtml() const { return type.contains(QLatin1String("html"), Qt::CaseInsensitive); }
    // The frame that holds `other` is a frame of this document, directly.
    bool isParentOf(const WebDocument& other) const;
    // `other` lies in this document's frame or below it.
    bool holds(const WebDocument& other) const;
};

} // namespace keo
