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
        setMessageSink([this](const QString& caption, const QString& text, QMessageBox::Icon icon) {
            messages.push_back({caption, text, icon, form && parts(*form).tickTimer->enabled()});
        });
    }
    void TearDown() override
    {
        form.reset();
        setMessageSink({});
    }

    // set.ini as Windows writes it: CRLF lines under [set].
    void writeIni(const std::vector<std::string>& lines)
    {
        std::string text = "[set]\r\n";
        for (const auto& line : lines)
            text += line + "\r\n";
        TempDir::writeBytes(iniPath(), text);
    }
    std::filesystem::path iniPath() const { return dir.path() / "set.ini"; }
    std::string iniBytes() const { return TempDir::readBytes(iniPath()); }

    // Creates and shows the window as the program does.
    MainWindow& open()
    {
        form = std::make_unique<MainWindow>(iniPath(), cues);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }

    // Opens the window and makes it the active one, so its shortcuts take keys.
    MainWindow& openActive()
    {
        open();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->setFocus();
        return *form;
    }

    QString display() const { return form->displayText(); }
    bool running() const { return parts(*form).tickTimer->enabled(); }

    TempDir dir;
    RecordingCuePlayer cues;
    std::vector<RecordedMessage> messages;
    std::unique_ptr<MainWindow> form;
};

using Cues = std::vector<std::string>;
