// The font and colour dialog "字体设置": font name, style and size of the text display, and the
// counting, reminder and background colours. It opens with the values it is given; the main
// window reads the choice from its fields and applies it.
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
    tavrin::ColorValue backgroundColor = 0;
};

class FontDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontDialog(const FontDialogValues& shown, QWidget* parent = nullptr);

    // True once 确定 closed the dialog; 取消 and the close box leave it false.
    bool confirmed = false;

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
