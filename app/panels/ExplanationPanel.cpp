/*
 * Shows an explaining text in a tinted strip that takes height in the window's column and gives it
 * back when closed. Explain sets the text before measuring it, as the height it asks of FPanels
 * depends on that text; Close, which the cross button also calls, asks for 0.
 */
#include "panels/ExplanationPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

#include "panels/WindowPanels.h"

TExplanationPanel::TExplanationPanel(QWidget* window, TWindowPanels* panels)
    : QFrame(window), FWindow(window), FPanels(panels)
{
    setObjectName(QStringLiteral("ExplanationPanel"));
    ColourPanel(this, QColor(255, 250, 225));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 4, 6);
    LExplanation = new QLabel(this);
    LExplanation->setObjectName(QStringLiteral("LExplanation"));
    LExplanation->setWordWrap(true);
    LExplanation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = LExplanation->font();
    font.setPixelSize(13);
    LExplanation->setFont(font);
    layout->addWidget(LExplanation, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("BCloseExplanation"));
    close->setText(QStringLiteral("✕"));
    close->setToolTip(tr("Close the explanation"));
    close->setAutoRaise(true);
    layout->addWidget(close, 0, Qt::AlignTop);
    connect(close, &QToolButton::clicked, this, &TExplanationPanel::Close);
    hide();
}

void TExplanationPanel::Explain(const QString& text)
{
    LExplanation->setText(text);
    // Wrapped text grows taller as it gets narrower, so the height is worked out for the window's
    // width; the panel may still be hidden and not laid out.
    const int wanted = hasHeightForWidth() ? heightForWidth(FWindow->width()) : sizeHint().height();
    FPanels->Show(this, std::max(wanted, minimumSizeHint().height()));
}

void TExplanationPanel::Close()
{
    if (isVisible()) FPanels->Show(this, 0);
}
