// The font and colour dialog "字体设置": font name, style and size of the text display, and the
// counting, reminder and background colours. It opens with the values it is given and, once
// accepted, hands back what the user chose; the main window applies it.
#pragma once

#include <QColorDialog>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ColorSwatch.h"
#include "core/ColorText.h"

// What the dialog opens with: the text display's font and the three colours as stored.
struct FontDialogValues {
    QFont font;
    tavrin::ColorValue textColor = 0;
    tavrin::ColorValue reminderColor = 0;
    tavrin::ColorValue backColor = 0;
};

// What the user chose: the three fields as typed (the size may be empty) and the three colours.
struct FontChoice {
    QString family;
    QString style;
    QString size;
    tavrin::ColorValue textColor = 0;
    tavrin::ColorValue reminderColor = 0;
    tavrin::ColorValue backColor = 0;
};

class FontDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontDialog(const FontDialogValues& shown, QWidget* parent = nullptr);

    // What the fields and swatches hold now; the choice to apply once exec() returned Accepted.
    FontChoice choice() const;

    QLineEdit* familyEdit = nullptr; // font name
    QListWidget* familyList = nullptr;
    QLineEdit* styleEdit = nullptr; // style name
    QListWidget* styleList = nullptr;
    QLineEdit* sizeEdit = nullptr; // size in points
    QListWidget* sizeList = nullptr;
    QLabel* textColorLabel = nullptr;
    ColorSwatch* textColorSwatch = nullptr; // counting colour
    QLabel* swatchHintLabel = nullptr;
    QLabel* reminderColorLabel = nullptr;
    ColorSwatch* reminderColorSwatch = nullptr; // colour after the first reminder
    QLabel* backgroundColorLabel = nullptr;
    ColorSwatch* backgroundColorSwatch = nullptr; // background
    QLabel* creditLabel = nullptr;
    QPushButton* okButton = nullptr;     // 确定
    QPushButton* cancelButton = nullptr; // 取消
    QColorDialog* colorPicker = nullptr;

public slots:
    // A list's click copies its chosen item into the field above it.
    void familyChosen();
    void styleChosen();
    void sizeChosen();
    void pickTextColor();
    void pickReminderColor();
    void pickBackgroundColor();
    void confirm();
    void cancel();
    void thank(); // a double-click on the dialog's free area

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void listFamilies();
    void showValues(const FontDialogValues& shown);
    void pickColor(ColorSwatch* swatch);
};
