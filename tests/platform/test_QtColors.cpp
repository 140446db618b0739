// ColorValue <-> QColor: byte order, system colours from the palette, none and default.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "core/ColorText.h"
#include "platform/QtColors.h"

namespace {

// Checks the conversion between stored colour numbers and Qt colours. Plain numbers must survive a
// trip in both directions, while system colour codes are checked only towards Qt, where they
// follow the application palette. The special values for no colour and default colour are checked
// each way. The palette belongs to the process, so the test that changes it puts it back for the
// others.
TEST(QtColors, OrdinaryValuesAreRedGreenBlueFromTheLowByte)
{
    struct Row {
        tavrin::ColorValue value;
        QColor color;
    };
    // 0x00FF8000 reads from the low byte up as red 0x00, green 0x80 and blue 0xFF, so it must give
    // QColor(0, 128, 255).
    const Row rows[] = {
        {0x00000000, QColor(0, 0, 0)},      {0x000000FF, QColor(255, 0, 0)},  {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},    {0x00FF8000, QColor(0, 128, 255)}, {0x00C0DCC0, QColor(192, 220, 192)},
        {0x00F0CAA6, QColor(166, 202, 240)}, {0x00FFFFFF, QColor(255, 255, 255)},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(toQColor(r.value), r.color) << std::hex << r.value;
        EXPECT_EQ(toColorValue(r.color), r.value) << std::hex << r.value;
    }
}

TEST(QtColors, SystemColoursFollowTheApplicationPalette)
{
    const QPalette saved = QApplication::palette();
    QPalette p = saved;
    p.setColor(QPalette::Button, QColor(1, 2, 3));
    p.setColor(QPalette::Base, QColor(4, 5, 6));
    p.setColor(QPalette::Text, QColor(7, 8, 9));
    p.setColor(QPalette::Highlight, QColor(10, 11, 12));
    p.setColor(QPalette::ButtonText, QColor(13, 14, 15));
    p.setColor(QPalette::ToolTipBase, QColor(16, 17, 18));
    QApplication::setPalette(p);

    struct Row {
        const char* name;
        QColor color;
    };
    // clWindow is expected from the Base role, not from Window; different numbers for each role
    // make a mix-up show.
    const Row rows[] = {
        {"clBtnFace", QColor(1, 2, 3)},   {"clWindow", QColor(4, 5, 6)},   {"clWindowText", QColor(7, 8, 9)},
        {"clHighlight", QColor(10, 11, 12)}, {"clBtnText", QColor(13, 14, 15)}, {"clInfoBk", QColor(16, 17, 18)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(toQColor(tavrin::colorFromText(r.name)), r.color) << r.name;
    // Reached even when a row fails, because EXPECT_EQ does not leave the test.
    QApplication::setPalette(saved);
}

TEST(QtColors, EveryNamedSystemColourIsAnOpaqueColour)
{
    for (unsigned n = 0; n <= 30; ++n) {
        const tavrin::ColorValue value = tavrin::SystemColorBase + n;
        if (!tavrin::colorIdentifier(value))
            continue;
        const QColor c = toQColor(value);
        EXPECT_TRUE(c.isValid()) << n;
        EXPECT_EQ(c.alpha(), 255) << n;
    }
    // A number the platform does not know.
    EXPECT_EQ(toQColor(tavrin::SystemColorBase + 25), QColor(Qt::black));
    EXPECT_EQ(toQColor(tavrin::SystemColorBase + 99), QColor(Qt::black));
}

TEST(QtColors, NoneIsTransparentAndDefaultIsTheWindowColour)
{
    EXPECT_EQ(toQColor(tavrin::clNone).alpha(), 0);
    EXPECT_EQ(toQColor(tavrin::clDefault), QApplication::palette().color(QPalette::Window));
    // A transparent QColor is valid with alpha 0, while a default-built one is invalid; that
    // difference keeps the two special values apart on the way back.
    EXPECT_EQ(toColorValue(QColor(Qt::transparent)), tavrin::clNone);
    EXPECT_EQ(toColorValue(QColor()), tavrin::clDefault);
}

} // namespace
