// clientWithFrameWithin: a dialog's client moved as little as needed for its frame to lie on the screen.
#include <gtest/gtest.h>

#include "platform/FrameOnScreen.h"

namespace {

// Gives clientWithFrameWithin clients whose frame sticks out on different sides, and checks that
// only the position changes.
TEST(FrameOnScreen, MovesTheClientJustEnoughForTheWholeFrame)
{
    const QRect screen(0, 0, 1280, 800);
    // Left, top, right, bottom: on this screen the client's x is at least 5 and its y at least 24.
    const QMargins frame(5, 24, 5, 5); // icewm's
    struct Row {
        const char* name;
        QRect client;
        QRect area;
        // With the right border off, 1000 + 289 + 5 = 1294 passes 1280 by 14, so x becomes 986. If
        // the frame cannot fit, the left and top edges win.
        QPoint placed;
    };
    const Row rows[] = {
        {"inside stays", QRect(300, 200, 289, 173), screen, QPoint(300, 200)},
        {"frame touching the edges stays", QRect(5, 24, 1270, 771), screen, QPoint(5, 24)},
        {"title bar above the top", QRect(382, 0, 289, 173), screen, QPoint(382, 24)},
        {"left border off", QRect(-40, 300, 289, 173), screen, QPoint(5, 300)},
        {"right border off", QRect(1000, 300, 289, 173), screen, QPoint(1280 - 5 - 289, 300)},
        {"bottom off", QRect(300, 700, 289, 173), screen, QPoint(300, 800 - 5 - 173)},
        {"area below a top panel", QRect(300, 10, 289, 173), QRect(0, 30, 1280, 770), QPoint(300, 54)},
        {"larger than the area keeps the title bar", QRect(-10, -10, 1400, 900), screen, QPoint(5, 24)},
    };
    for (const Row& r : rows) {
        const QRect placed = clientWithFrameWithin(r.client, frame, r.area);
        EXPECT_EQ(placed.topLeft(), r.placed) << r.name;
        // Holds for the oversized client as well: it is moved, never shrunk.
        EXPECT_EQ(placed.size(), r.client.size()) << r.name;
    }
}

} // namespace
