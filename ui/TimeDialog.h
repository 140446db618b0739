// The time settings dialog "设置时间": countdown length, first reminder and LED mode, read from
// and written to set.ini directly.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Made anew at every opening (FormCreate runs each time): it pauses the main form's countdown
// and shows the stored values; OK writes them as typed and has the main form reload.
class TimeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TimeDialog(QWidget* parent = nullptr);
    ~TimeDialog() override;

    // Controls, named as designed.
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr; // seconds of the countdown
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit2 = nullptr; // seconds left at the first reminder
    QLabel* Label4 = nullptr;
    QCheckBox* CheckBox1 = nullptr; // LED display
    QPushButton* Button1 = nullptr; // 确定
    QPushButton* Button2 = nullptr; // 取消

public slots:
    void FormCreate();
    void Edit1KeyPress(QChar& key);
    void Edit2KeyPress(QChar& key);
    void Edit1Exit();
    void Button1Click();
    void Button2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The dialog of the latest opening.
extern TimeDialog* Frmset;
