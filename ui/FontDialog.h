// The font and colour dialog "字体设置": font name, style and size of the text display, and the
// counting, reminder and background colours. The main form fills it and applies the result.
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
    bool Accepted = false;

    // Controls, named as designed.
    QLineEdit* Edit1 = nullptr;     // font name
    QListWidget* ListBox1 = nullptr;
    QLineEdit* Edit2 = nullptr;     // style name
    QListWidget* ListBox2 = nullptr;
    QLineEdit* Edit3 = nullptr;     // size in points
    QListWidget* ListBox3 = nullptr;
    QLabel* Label2 = nullptr;
    ColorSwatch* Label1 = nullptr; // counting colour
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    ColorSwatch* Label5 = nullptr; // colour after the first reminder
    QLabel* Label6 = nullptr;
    ColorSwatch* Label7 = nullptr; // background
    QLabel* Label8 = nullptr;       // credit line
    QPushButton* Button1 = nullptr; // 确定
    QPushButton* Button2 = nullptr; // 取消
    QColorDialog* ColorDialog1 = nullptr;

public slots:
    void FormCreate();
    void ListBox1Click();
    void ListBox2Click();
    void ListBox3Click();
    void Edit3KeyPress(QChar& key);
    void Label1Click();
    void Label5Click();
    void Label7Click();
    void Button1Click();
    void Button2Click();
    void FormDblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PickColor(ColorSwatch* swatch);
};

// Selects the item whose text equals `text` without regard to case, or none; the list's
// click handler does not run.
void SelectExact(QListWidget* list, const QString& text);

// Brings row `row` of `list` into view when the list opens, without choosing it; the list's
// click handler does not run.
void ShowRow(QListWidget* list, int row);

// The dialog while it is open, null otherwise.
extern FontDialog* myfontdialog;
