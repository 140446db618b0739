// The main window's commands that open the two dialogs.
#include <memory>

#include "MainWindow.h"
#include "TimeDialog.h"
#include "FontDialog.h"
#include "core/ColorText.h"
#include "core/FontPoints.h"
#include "core/FontStyleName.h"
#include "core/IntText.h"
#include "platform/QtColors.h"

namespace {

tavrin::FontStyle StyleOf(const QFont& font)
{
    return {.Bold = font.bold(), .Italic = font.italic(), .Underline = font.underline(), .StrikeOut = font.strikeOut()};
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

void MainWindow::editTime()
{
    // Settings change only while the countdown stands still; it stays paused however the dialog ends.
    tickTimer->SetEnabled(false);
    // Each opening gets a fresh dialog; the one of the previous opening has served its turn.
    delete timeDialog_;
    timeDialog_ = new TimeDialog(settingsPath(), [this] { loadCountdown(); }, this);
    timeDialog_->exec();
}

void MainWindow::editFont()
{
    // The dialog goes at the end, also when a step fails.
    const std::unique_ptr<FontDialog> dialog(new FontDialog(this));

    const QFont shown = textDisplay->font();
    dialog->familyEdit->setText(shown.family());
    SelectExact(dialog->familyList, dialog->familyEdit->text());
    dialog->styleEdit->setText(FromUtf8(tavrin::FontStyleName(StyleOf(shown))));
    SelectExact(dialog->styleList, dialog->styleEdit->text());
    dialog->sizeEdit->setText(QString::number(shown.pointSize()));
    SelectExact(dialog->sizeList, dialog->sizeEdit->text());
    if (!dialog->sizeList->currentItem())
        ShowRow(dialog->sizeList, int(tavrin::NearestListedFontPoints(shown.pointSize())));
    dialog->textColorSwatch->SetColor(tavrin::ColorFromText(countdown.LabelFontColor));
    dialog->reminderColorSwatch->SetColor(tavrin::ColorFromText(countdown.LabelFontOneColor));
    dialog->backgroundColorSwatch->SetColor(backColorValue());

    dialog->exec();
    if (!dialog->confirmed)
        return;

    // Applied step by step: an empty size stops here with name and style already taken.
    QFont font = textDisplay->font();
    font.setFamily(dialog->familyEdit->text());
    textDisplay->setFont(font);
    if (const auto style = tavrin::FontStyleFromName(dialog->styleEdit->text().toStdString())) {
        font.setBold(style->Bold);
        font.setItalic(style->Italic);
        font.setUnderline(style->Underline);
        font.setStrikeOut(style->StrikeOut);
        textDisplay->setFont(font);
    }
    // Held as at start-up, so the size drawn is the one saved and shown at the next start.
    font.setPointSize(tavrin::FitFontPoints(tavrin::StrToInt(dialog->sizeEdit->text().toStdString())));
    textDisplay->setFont(font);

    countdown.LabelFontColor = tavrin::ColorToText(dialog->textColorSwatch->Color());
    setTextColor(ToQColor(tavrin::ColorFromText(countdown.LabelFontColor)));
    countdown.LabelFontOneColor = tavrin::ColorToText(dialog->reminderColorSwatch->Color());
    // The LED's lit colour waits for the next load; the background is shared at once.
    setBackColorValue(dialog->backgroundColorSwatch->Color());
    shareBackground();
}
