// The LED display to assistive technology: a screen reader asking it for its name hears the time
// left, as it does from the text display.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>

#include "platform/LedDisplay.h"

namespace {

// What a screen reader is told the widget is called.
QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no accessible interface>");
}

TEST(LedAccessibility, TellsTheCaptionAsTheTextDisplayTellsItsText)
{
    LedDisplay led;
    QLabel label;
    EXPECT_EQ(accessibleName(&led), led.caption()) << "the designed caption";
    for (const QString& shown : {QStringLiteral("60"), QStringLiteral("04:59"), QStringLiteral("00:00"),
                                 QStringLiteral("0"), QString()}) {
        led.setCaption(shown);
        label.setText(shown);
        EXPECT_EQ(accessibleName(&led), shown);
        EXPECT_EQ(accessibleName(&led), accessibleName(&label));
    }
}

} // namespace
