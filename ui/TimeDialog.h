// The time settings dialog "设置时间": countdown length, first reminder and LED mode, read from
// and written to set.ini directly.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>

// Made anew at every opening: shows the values stored in set.ini; OK writes them as typed and
// has the countdown reloaded.
class TimeDialog : public QDialog {
    Q_OBJECT
public:
    // `settingsPath` is set.ini; `reloadCountdown` loads the countdown from it once OK wrote it.
    TimeDialog(std::filesystem::path settingsPath, std::function<void()> reloadCountdown, QWidget* parent = nullptr);

    QGroupBox* fieldsGroup = nullptr;
    QLabel* lengthLabel = nullptr;
    QLineEdit* lengthEdit = nullptr; // seconds of the countdown
    QLabel* lengthUnitLabel = nullptr;
    QLabel* reminderLabel = nullptr;
    QLineEdit* reminderEdit = nullptr; // seconds left at the first reminder
    QLabel* reminderUnitLabel = nullptr;
    QCheckBox* ledCheck = nullptr;       // LED display
    QPushButton* okButton = nullptr;     // 确定
    QPushButton* cancelButton = nullptr; // 取消

public slots:
    void lengthEditLeft();
    void confirm();
    void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadSettings();

    std::filesystem::path settingsPath_;
    std::function<void()> reloadCountdown_;
};
