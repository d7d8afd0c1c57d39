/*
 * Builds one rebar band: a drawn grip, an optional plain-text caption and the content widget, in a
 * row inside a raised panel.
 */
#include "RebarBand.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace keo {
namespace {

// The two dotted lines at the start of a band.
class Grip : public QWidget
{
public:
    explicit Grip(QWidget* parent) : QWidget(parent) { setFixedWidth(7); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Mid);
        // Two columns of dots every 3 pixels, each a dark pixel with a light one below and to the
        // right, stopping 2 pixels short of the bottom: a 20-pixel grip gets dots at y = 3, 6, 9,
        // 12 and 15.
        for (int y = 3; y + 2 < height() - 2; y += 3) {
            for (int x : {1, 4}) {
                painter.fillRect(x + 1, y + 1, 1, 1, light);
                painter.fillRect(x, y, 1, 1, dark);
            }
        }
    }
};

} // namespace

RebarBand::RebarBand(const QString& caption, QWidget* content, QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 6, 3);
    layout->setSpacing(6);
    layout->addWidget(new Grip(this));
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, this);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
    // The content takes all the spare width.
    layout->addWidget(content, 1);
    // Keeps the grip at the start while the content is hidden.
    layout->addStretch(0);
}

} // namespace keo
