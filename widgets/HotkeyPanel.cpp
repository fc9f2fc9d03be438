/*
 * Builds the hotkey group box: one HotkeyButton per preset in a grid, each press turned into an
 * apply or edit request and each click into latching. Buttons are kept in creation order, so a
 * button's place in m_buttons is its preset index. Preset changes arrive as signals and are copied
 * onto the matching button. Any change of caption, size or font refits one shared caption font
 * across all buttons.
 */
#include "HotkeyPanel.h"

#include "HotkeyButton.h"
#include "HotkeyPresets.h"

#include <QEvent>
#include <QGridLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int kColumnCount = 2;
// Buttons 22 pixels high in rows 25 pixels apart.
constexpr int kRowGap = 3;
constexpr int kColumnGap = 8;
constexpr qreal kSmallestCaptionScale = 0.7;
constexpr qreal kCaptionFontStep = 0.5; // points

} // namespace

HotkeyPanel::HotkeyPanel(const HotkeyPresets& presets, QWidget* parent)
    : QGroupBox(QStringLiteral("HotKey(Right-click button to Setup)"), parent), m_presets(presets)
{
    setObjectName(QStringLiteral("TeThemeGroupBoxFastKey"));
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(kRowGap);
    grid->setHorizontalSpacing(kColumnGap);
    for (int index = 0; index < HotkeyPresets::kCount; ++index) {
        auto* button = new HotkeyButton(this);
        button->setObjectName(QStringLiteral("tbFastKey%1").arg(index + 1));
        button->setCaption(presets.caption(index));
        button->setHint(presets.hint(index));
        connect(button, &HotkeyButton::mouseDown, this,
                [this, button](Qt::MouseButton mouseButton) {
                    tbFastKey1MouseDown(button, mouseButton);
                });
        connect(button, &QAbstractButton::clicked, this,
                [this, button](bool down) { latch(button, down); });
        // Fills rows left to right, so index 3 goes to row 1, column 1.
        grid->addWidget(button, index / kColumnCount, index % kColumnCount);
        m_buttons.append(button);
    }
    // For ten presets this is row 5, below the buttons' rows 0 to 4, so spare height gathers under
    // the buttons instead of spreading them apart.
    grid->setRowStretch(HotkeyPresets::kCount / kColumnCount, 1);
    for (int column = 0; column < kColumnCount; ++column)
        grid->setColumnStretch(column, 1);
    connect(&presets, &HotkeyPresets::captionChanged, this, &HotkeyPanel::showCaption);
    connect(&presets, &HotkeyPresets::hintChanged, this, &HotkeyPanel::showHint);
}

HotkeyButton* HotkeyPanel::button(int index) const
{
    return m_buttons.at(index);
}

void HotkeyPanel::showCaption(int index)
{
    m_buttons.at(index)->setCaption(m_presets.caption(index));
    // A new caption may need a smaller font, or allow a larger one, on all buttons.
    fitCaptionFont();
}

void HotkeyPanel::showHint(int index)
{
    m_buttons.at(index)->setHint(m_presets.hint(index));
}

void HotkeyPanel::tbFastKey1MouseDown(HotkeyButton* pressed, Qt::MouseButton mouseButton)
{
    const int index = m_buttons.indexOf(pressed);
    if (mouseButton == Qt::LeftButton)
        Q_EMIT applyRequested(index);
    else
        Q_EMIT editRequested(index);
}

void HotkeyPanel::latch(HotkeyButton* clicked, bool down)
{
    // Only a click that leaves the button checked releases the others; unchecking the latched one
    // leaves all buttons up.
    if (!down)
        return;
    for (HotkeyButton* other : std::as_const(m_buttons)) {
        if (other != clicked)
            other->setChecked(false);
    }
}

void HotkeyPanel::resizeEvent(QResizeEvent* event)
{
    // The layout has given the buttons their new size already.
    QGroupBox::resizeEvent(event);
    fitCaptionFont();
}

void HotkeyPanel::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitCaptionFont();
}

void HotkeyPanel::fitCaptionFont()
{
    QFont captionFont = font();
    const qreal fullSize = captionFont.pointSizeF();
    // A font given in pixels is not scaled; its captions are elided where they do not fit.
    if (fullSize > 0) {
        const qreal smallestSize = fullSize * kSmallestCaptionScale;
        qreal size = fullSize;
        // Each refit starts from the group's own font, so captions grow back when room returns.
        // Steps are 0.5 point and clamped at the floor: from 9 points the floor is 6.3, tried
        // right after 6.5.
        while (size > smallestSize && !allCaptionsFit(captionFont)) {
            size = std::max(size - kCaptionFontStep, smallestSize);
            captionFont.setPointSizeF(size);
        }
    }
    for (HotkeyButton* button : std::as_const(m_buttons))
        button->setFont(captionFont);
}

bool HotkeyPanel::allCaptionsFit(const QFont& font) const
{
    return std::all_of(m_buttons.begin(), m_buttons.end(), [&font](const HotkeyButton* button) {
        return button->captionWidth(font) <= button->captionRoom();
    });
}
