// The main window's commands that open the two dialogs.
#include "MainWindow.h"

#include <memory>

#include "FontDialog.h"
#include "TimeDialog.h"
#include "core/ColorText.h"
#include "core/FontPoints.h"
#include "core/FontStyleName.h"
#include "core/IntText.h"
#include "platform/QtColors.h"
#include "platform/TextDisplay.h"

void MainWindow::editTime()
{
    // Settings change only while the countdown stands still; it stays paused however the dialog ends.
    applyStep(countdown_.pause());
    // Each opening gets a fresh dialog; the one of the previous opening has served its turn.
    delete timeDialog_;
    // Saved values rule from then on, over a length given for this run.
    timeDialog_ = new TimeDialog(settingsPath(), [this] {
        given_.forget();
        loadCountdown();
    }, this);
    timeDialog_->exec();
}

void MainWindow::editFont()
{
    // A stored colour that does not convert fails here, before the dialog opens.
    const FontDialogValues shown{.font = textDisplay_->font(),
                                 .textColor = tavrin::colorFromText(countdown_.textColor()),
                                 .reminderColor = tavrin::colorFromText(countdown_.reminderColor()),
                                 .backColor = backColorValue()};
    // The dialog goes at the end, also when a step fails.
    const std::unique_ptr<FontDialog> dialog(new FontDialog(shown, this));

    if (dialog->exec() != QDialog::Accepted)
        return;
    const FontChoice chosen = dialog->choice();

    // Applied step by step: an empty size stops here with name and style already taken.
    QFont font = textDisplay_->font();
    font.setFamily(chosen.family);
    textDisplay_->setFont(font);
    if (const auto style = tavrin::fontStyleFromName(chosen.style.toStdString())) {
        font.setBold(style->Bold);
        font.setItalic(style->Italic);
        font.setUnderline(style->Underline);
        font.setStrikeOut(style->StrikeOut);
        textDisplay_->setFont(font);
    }
    // Held as at start-up, so the size drawn is the one saved and shown at the next start.
    font.setPointSize(tavrin::fitFontPoints(tavrin::strToInt(chosen.size.toStdString())));
    textDisplay_->setFont(font);

    countdown_.setTextColor(tavrin::colorToText(chosen.textColor));
    setTextColor(toQColor(tavrin::colorFromText(countdown_.textColor())));
    countdown_.setReminderColor(tavrin::colorToText(chosen.reminderColor));
    // The LED's lit colour waits for the next load; the background is shared at once.
    setBackColorValue(chosen.backColor);
    shareBackground();
}
