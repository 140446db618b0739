// Fixture for the main window tests: a program folder of its own, recorded cues and message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "support/RecordingCuePlayer.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"
#include "main_window_parts.h"

struct RecordedMessage {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    bool timerEnabled; // the main timer's state when the box opened
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setApplicationName(QStringLiteral("Tavrin")); // the title main() sets
        SetMessageSink([this](const QString& caption, const QString& text, QMessageBox::Icon icon) {
            messages.push_back({caption, text, icon, form && Parts(*form).tickTimer->Enabled()});
        });
    }
    void TearDown() override
    {
        form.reset();
        SetMessageSink({});
    }

    // set.ini as Windows writes it: CRLF lines under [set].
    void WriteIni(const std::vector<std::string>& lines)
    {
        std::string text = "[set]\r\n";
        for (const auto& line : lines)
            text += line + "\r\n";
        TempDir::WriteBytes(IniPath(), text);
    }
    std::filesystem::path IniPath() const { return dir.path() / "set.ini"; }
    std::string IniBytes() const { return TempDir::ReadBytes(IniPath()); }

    // Creates and shows the window as the program does.
    MainWindow& Open()
    {
        form = std::make_unique<MainWindow>(IniPath(), cues);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }

    // Opens the window and makes it the active one, so its shortcuts take keys.
    MainWindow& OpenActive()
    {
        Open();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->setFocus();
        return *form;
    }

    QString Display() const { return form->displayText(); }
    bool Running() const { return Parts(*form).tickTimer->Enabled(); }

    TempDir dir;
    RecordingCuePlayer cues;
    std::vector<RecordedMessage> messages;
    std::unique_ptr<MainWindow> form;
};

using Cues = std::vector<std::string>;
