// The time settings dialog "设置时间": countdown length, first reminder and LED mode, read from
// and written to set.ini directly.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <filesystem>
#include <functional>

// Made anew at every opening: shows the values stored in set.ini; OK writes them as typed and
// has the countdown reloaded. Its controls are named (lengthEdit, reminderEdit, ledCheck,
// okButton, cancelButton) so that tests find them as a user's tool would.
class TimeDialog : public QDialog {
    Q_OBJECT
public:
    // `settingsPath` is set.ini; `reloadCountdown` loads the countdown from it once OK wrote it.
    TimeDialog(std::filesystem::path settingsPath, std::function<void()> reloadCountdown, QWidget* parent = nullptr);

public slots:
    void lengthEditLeft();
    void confirm();
    void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadSettings();

    QLineEdit* lengthEdit_ = nullptr;   // seconds of the countdown
    QLineEdit* reminderEdit_ = nullptr; // seconds left at the first reminder
    QCheckBox* ledCheck_ = nullptr;     // LED display

    std::filesystem::path settingsPath_;
    std::function<void()> reloadCountdown_;
};
