// The real message box, offscreen: what its text label shows.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "platform/MessageBox.h"

namespace {

// The text the open box's label shows (what a screen reader is given: the text as drawn, markup
// taken out when the label reads it as HTML), then the box answered with OK.
QString shownWhileOpen(const std::function<void()>& show)
{
    QString shown = QStringLiteral("(no box)");
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label))
                shown = face->text(QAccessible::Name);
        box->accept();
    });
    show();
    return shown;
}

// Values and paths from outside reach the boxes: markup in them is text like any other.
TEST(MessageBox, ShowsMarkupInItsTextLiterally)
{
    QGuiApplication::setApplicationDisplayName("Tavrin");
    struct Row {
        QString message, shown;
    };
    const Row rows[] = {
        {"'<b>bold</b>' is not a valid integer value", "'<b>bold</b>' is not a valid integer value."},
        // (An image naming a file such as /dev/zero would be read until memory runs out.)
        {"'<img src=\"missing.png\">' is not a valid integer value",
         "'<img src=\"missing.png\">' is not a valid integer value."},
        {"Unable to write to /tmp/<i>x</i>/a &amp; b/set.ini", "Unable to write to /tmp/<i>x</i>/a &amp; b/set.ini."},
        {"<p>设置时间错误</p>", "<p>设置时间错误</p>."},
    };
    for (const Row& r : rows)
        EXPECT_EQ(shownWhileOpen([&] { showErrorReport(r.message); }).toStdString(), r.shown.toStdString());
    EXPECT_EQ(shownWhileOpen([] { showMessage("提示", "<h1>big</h1>"); }).toStdString(), "<h1>big</h1>");
}

} // namespace
