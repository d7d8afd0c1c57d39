/*
 * A frame holding a wrapping label and one optional button, hidden until tell shows it. The
 * button's clicks are passed on as buttonClicked. clear hides the frame and button and empties the
 * text.
 */
#include "PageNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace keo {

PageNotice::PageNotice(QWidget* parent)
    : QFrame(parent), m_text(new QLabel(this)), m_button(new QPushButton(this))
{
    setObjectName(QStringLiteral("PageNotice"));
    // The colours of a tooltip: seen, without looking like an error box.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setFrameShape(QFrame::StyledPanel);
    m_text->setWordWrap(true);
    // Plain text, so a page title or address quoted in the notice never renders as markup.
    m_text->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    // A stretch of 1 gives the label the spare width, leaving the button at its own size on the
    // right.
    layout->addWidget(m_text, 1);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &PageNotice::buttonClicked);
    m_button->hide();
    hide();
}

void PageNotice::tell(const QString& text, const QString& buttonCaption)
{
    m_text->setText(text);
    m_button->setText(buttonCaption);
    m_button->setVisible(!buttonCaption.isEmpty());
    show();
}

void PageNotice::clear()
{
    hide();
    m_text->clear();
    m_button->hide();
}

QString PageNotice::text() const
{
    // A hidden notice reports no text, whatever its label still holds.
    return isHidden() ? QString() : m_text->text();
}

} // namespace keo
