// ColorValue <-> QColor.
//
// System colours FF0000nn come from the application palette at the time of the call.
// clNone is fully transparent (nothing is painted) and clDefault is the palette's window
// colour (what a control shows when it was given no colour). A system colour number with no
// counterpart (25, or above 30) is black, so a hand-edited set.ini never leaves a colour unset.
#include "QtColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr QPalette::ColorGroup A = QPalette::Active;
constexpr QPalette::ColorGroup I = QPalette::Inactive;
constexpr QPalette::ColorGroup D = QPalette::Disabled;

// Indexed by the system colour number; NoRole marks numbers without a colour.
constexpr SystemRole kSystemRoles[] = {
    {A, QPalette::Button},          // 0  clScrollBar
    {A, QPalette::Dark},            // 1  clBackground (desktop)
    {A, QPalette::Highlight},       // 2  clActiveCaption
    {I, QPalette::Highlight},       // 3  clInactiveCaption
    {A, QPalette::Window},          // 4  clMenu
    {A, QPalette::Base},            // 5  clWindow
    {A, QPalette::Shadow},          // 6  clWindowFrame
    {A, QPalette::WindowText},      // 7  clMenuText
    {A, QPalette::Text},            // 8  clWindowText
    {A, QPalette::HighlightedText}, // 9  clCaptionText
    {A, QPalette::Window},          // 10 clActiveBorder
    {I, QPalette::Window},          // 11 clInactiveBorder
    {A, QPalette::Mid},             // 12 clAppWorkSpace
    {A, QPalette::Highlight},       // 13 clHighlight
    {A, QPalette::HighlightedText}, // 14 clHighlightText
    {A, QPalette::Button},          // 15 clBtnFace
    {A, QPalette::Dark},            // 16 clBtnShadow
    {D, QPalette::Text},            // 17 clGrayText
    {A, QPalette::ButtonText},      // 18 clBtnText
    {I, QPalette::HighlightedText}, // 19 clInactiveCaptionText
    {A, QPalette::Light},           // 20 clBtnHighlight
    {A, QPalette::Shadow},          // 21 cl3DDkShadow
    {A, QPalette::Midlight},        // 22 cl3DLight
    {A, QPalette::ToolTipText},     // 23 clInfoText
    {A, QPalette::ToolTipBase},     // 24 clInfoBk
    {A, QPalette::NoRole},          // 25 (none)
    {A, QPalette::Link},            // 26 clHotLight
    {A, QPalette::Highlight},       // 27 clGradientActiveCaption
    {I, QPalette::Highlight},       // 28 clGradientInactiveCaption
    {A, QPalette::Highlight},       // 29 clMenuHighlight
    {A, QPalette::Window},          // 30 clMenuBar
};

QColor systemColor(unsigned number)
{
    if (number >= std::size(kSystemRoles) || kSystemRoles[number].role == QPalette::NoRole)
        return QColor(Qt::black);
    const SystemRole& r = kSystemRoles[number];
    return QGuiApplication::palette().color(r.group, r.role);
}

} // namespace

QColor toQColor(tavrin::ColorValue value)
{
    if (value == tavrin::clNone)
        return QColor(Qt::transparent);
    if (value == tavrin::clDefault)
        return QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
    if ((value & 0xFF000000u) == tavrin::SystemColorBase)
        return systemColor(value & 0xFFu);
    // Any other high byte is ignored: set.ini may carry such values, and the low three bytes are the colour.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

tavrin::ColorValue toColorValue(const QColor& color)
{
    if (!color.isValid())
        return tavrin::clDefault;
    if (color.alpha() == 0)
        return tavrin::clNone;
    const QColor rgb = color.toRgb();
    return tavrin::ColorValue(rgb.red()) | tavrin::ColorValue(rgb.green()) << 8 |
           tavrin::ColorValue(rgb.blue()) << 16;
}
