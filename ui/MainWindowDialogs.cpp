// The main form's commands that open the two dialogs.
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

void MainWindow::N3Click()
{
    // Each opening gets a fresh dialog; the one of the previous opening has served its turn.
    delete Frmset;
    Frmset = new TimeDialog(this);
    Frmset->exec();
}

void MainWindow::N6Click()
{
    // The dialog goes at the end, also when a step fails.
    struct ForgetDialog {
        ~ForgetDialog() { myfontdialog = nullptr; }
    };
    const std::unique_ptr<FontDialog> dialog(new FontDialog(this));
    const ForgetDialog forget;
    myfontdialog = dialog.get();

    const QFont shown = Label_tm->font();
    dialog->Edit1->setText(shown.family());
    SelectExact(dialog->ListBox1, dialog->Edit1->text());
    dialog->Edit2->setText(FromUtf8(tavrin::FontStyleName(StyleOf(shown))));
    SelectExact(dialog->ListBox2, dialog->Edit2->text());
    dialog->Edit3->setText(QString::number(shown.pointSize()));
    SelectExact(dialog->ListBox3, dialog->Edit3->text());
    if (!dialog->ListBox3->currentItem())
        ShowRow(dialog->ListBox3, int(tavrin::NearestListedFontPoints(shown.pointSize())));
    dialog->Label1->SetColor(tavrin::ColorFromText(Countdown.LabelFontColor));
    dialog->Label5->SetColor(tavrin::ColorFromText(Countdown.LabelFontOneColor));
    dialog->Label7->SetColor(BackColorValue());

    dialog->exec();
    if (!dialog->Accepted)
        return;

    // Applied step by step: an empty size stops here with name and style already taken.
    QFont font = Label_tm->font();
    font.setFamily(dialog->Edit1->text());
    Label_tm->setFont(font);
    if (const auto style = tavrin::FontStyleFromName(dialog->Edit2->text().toStdString())) {
        font.setBold(style->Bold);
        font.setItalic(style->Italic);
        font.setUnderline(style->Underline);
        font.setStrikeOut(style->StrikeOut);
        Label_tm->setFont(font);
    }
    // Held as at start-up, so the size drawn is the one saved and shown at the next start.
    font.setPointSize(tavrin::FitFontPoints(tavrin::StrToInt(dialog->Edit3->text().toStdString())));
    Label_tm->setFont(font);

    Countdown.LabelFontColor = tavrin::ColorToText(dialog->Label1->Color());
    SetLabelFontColour(ToQColor(tavrin::ColorFromText(Countdown.LabelFontColor)));
    Countdown.LabelFontOneColor = tavrin::ColorToText(dialog->Label5->Color());
    // The LED's lit colour waits for the next load; the background is shared at once.
    SetBackColorValue(dialog->Label7->Color());
    RzLED->SetSegOffColor(RzLED->BackColor());
    SetColor(RzLED->BackColor());
}
