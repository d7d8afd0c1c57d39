/*
 * Implements the find box under the history browser: a field, the Précédent, Suivant and Fermer
 * buttons, and a match-count label, all working on the web page given by setPage. Each edit, or
 * Enter, runs a forward search for the current text, so the search follows the typing. The label
 * is filled later, from the engine's answer. The bar starts hidden; open shows it, and close or
 * Escape clears the page's highlights and hides it.
 */
#include "HistBrowserFindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>

namespace keo {

HistBrowserFindBar::HistBrowserFindBar(QWidget* parent)
    : QWidget(parent), m_field(new QLineEdit(this)), m_result(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("Rechercher :"), this));
    m_field->setPlaceholderText(QStringLiteral("texte à rechercher dans la page"));
    layout->addWidget(m_field, 1);
    // Makes a flat tool button and appends it to the layout, so the widgets appear in call order:
    // Précédent, Suivant, the result label, then Fermer.
    const auto button = [this, layout](const QString& caption, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setText(caption);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        layout->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("Précédent"), QStringLiteral("Occurrence précédente")),
            &QToolButton::clicked, this, &HistBrowserFindBar::findPrevious);
    connect(button(QStringLiteral("Suivant"), QStringLiteral("Occurrence suivante")),
            &QToolButton::clicked, this, &HistBrowserFindBar::findNext);
    layout->addWidget(m_result);
    connect(button(QStringLiteral("Fermer"), QStringLiteral("Fermer la recherche")),
            &QToolButton::clicked, this, &HistBrowserFindBar::close);
    connect(m_field, &QLineEdit::returnPressed, this, &HistBrowserFindBar::findNext);
    connect(m_field, &QLineEdit::textEdited, this, &HistBrowserFindBar::findNext);
    hide();
}

void HistBrowserFindBar::open()
{
    show();
    m_field->setFocus();
    m_field->selectAll();
}

void HistBrowserFindBar::close()
{
    // Searching for an empty string clears the highlights left by the previous search.
    if (m_page)
        m_page->findText(QString());
    m_result->clear();
    hide();
}

void HistBrowserFindBar::findNext()
{
    find(false);
}

void HistBrowserFindBar::findPrevious()
{
    find(true);
}

void HistBrowserFindBar::find(bool backward)
{
    // Nothing happens until setPage has supplied a page.
    if (!m_page)
        return;
    const QString text = m_field->text();
    if (text.isEmpty()) {
        m_page->findText(QString());
        m_result->clear();
        return;
    }
    // The label is held through a QPointer because the answer arrives later and the label may
    // already be gone.
    QPointer<QLabel> result(m_result);
    m_page->findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags(),
                     [result](const QWebEngineFindTextResult& found) {
                         if (!result)
                             return;
                         // The active match is shown against the total; the second of five matches
                         // reads "2 sur 5".
                         if (found.numberOfMatches() == 0)
                             result->setText(QStringLiteral("Aucune occurrence"));
                         else
                             result->setText(QStringLiteral("%1 sur %2")
                                                 .arg(found.activeMatch())
                                                 .arg(found.numberOfMatches()));
                     });
}

void HistBrowserFindBar::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the bar; every other key goes on to QWidget's default handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace keo
