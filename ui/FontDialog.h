// The font and colour dialog "字体设置": font name, style and size of the text display, and the
// counting, reminder and background colours. The main window fills it and applies the result.
#pragma once

#include <QColorDialog>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ColorSwatch.h"

class FontDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontDialog(QWidget* parent = nullptr);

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
    void pickColor(ColorSwatch* swatch);
};

// Selects the item whose text equals `text` without regard to case, or none; the list's
// click handler does not run.
void SelectExact(QListWidget* list, const QString& text);

// Brings row `row` of `list` into view when the list opens, without choosing it; the list's
// click handler does not run.
void ShowRow(QListWidget* list, int row);
