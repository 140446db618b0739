// The default error report and the one place that catches what a handler throws.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <stdexcept>
#include <vector>

#include "platform/Application.h"
#include "platform/MessageBox.h"

namespace {

// Replaces the message box with a sink that records caption, text and icon, then provokes errors
// and reads the records back. Exceptions reach the report by two routes: out of an event handler
// or timer slot, where notify catches them, or from inside a guarded call. The sink outlives a
// single call, so the fixture sets it before each test and clears it afterwards.
struct Shown {
    QString caption, text;
    QMessageBox::Icon icon;
};

struct ErrorReport : ::testing::Test {
    std::vector<Shown> shown;
    void SetUp() override
    {
        QGuiApplication::setApplicationDisplayName("Tavrin");
        setMessageSink([this](const QString& c, const QString& t, QMessageBox::Icon i) { shown.push_back({c, t, i}); });
    }
    // The sink captures this, so it has to go before the fixture is destroyed.
    void TearDown() override { setMessageSink({}); }
};

TEST_F(ErrorReport, CaptionedWithTheTitleWithErrorIconAndFullStopRule)
{
    struct Row {
        QString message, text;
    };
    // A full stop is added unless the message already ends in one or in a comma. Chinese text gets
    // the same ASCII full stop.
    const Row rows[] = {
        {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
        {"Unable to write to /tmp/x/set.ini", "Unable to write to /tmp/x/set.ini."},
        {"ends with a full stop.", "ends with a full stop."},
        {"ends with a comma,", "ends with a comma,"},
        {"设置时间错误", "设置时间错误."},
    };
    for (const Row& r : rows)
        showErrorReport(r.message);
    // Stops the test on a mismatch, because the loop below uses the same index for both lists.
    ASSERT_EQ(shown.size(), std::size(rows));
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].caption, "Tavrin");
        EXPECT_EQ(shown[i].text, rows[i].text);
        EXPECT_EQ(shown[i].icon, QMessageBox::Critical);
    }
}

TEST_F(ErrorReport, ShowMessagePassesCaptionTextAndIcon)
{
    showMessage("提示", "hello", QMessageBox::Information);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "提示");
    EXPECT_EQ(shown[0].text, "hello");
    EXPECT_EQ(shown[0].icon, QMessageBox::Information);
}

// Throws from its event handler, as a form handler would.
class Thrower : public QObject {
public:
    std::function<void()> what;
    int handled = 0;
    bool event(QEvent* e) override
    {
        // Other events keep QObject's handling, so only the User events sent by the test run the
        // throwing callback.
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // Counted before the throw, so it proves the handler was entered even though it never
        // returns normally.
        ++handled;
        what();
        return true;
    }
};

TEST_F(ErrorReport, NotifyReportsWhatAHandlerThrowsAndGoesOn)
{
    Thrower t;
    t.what = [] { throw std::runtime_error("'lime' is not a valid integer value"); };
    QEvent sent(QEvent::User);
    // The exception must not come out of sendEvent, and the event still counts as handled.
    EXPECT_TRUE(QCoreApplication::sendEvent(&t, &sent));

    // An int carries no message, so the report falls back to "Unknown error."
    t.what = [] { throw 42; };
    QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
    QCoreApplication::processEvents();

    // A slot run by a timer goes through notify too.
    bool after = false;
    QTimer::singleShot(0, &t, [&] {
        throw std::logic_error("from a slot");
        after = true;
    });
    QCoreApplication::processEvents();

    // The timer's lambda does not pass through the User branch, so two handled events go with
    // three reports.
    EXPECT_EQ(t.handled, 2);
    EXPECT_FALSE(after);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "'lime' is not a valid integer value.");
    EXPECT_EQ(shown[1].text, "Unknown error.");
    EXPECT_EQ(shown[2].text, "from a slot.");
    for (const Shown& s : shown)
        EXPECT_EQ(s.icon, QMessageBox::Critical);
}

TEST_F(ErrorReport, GuardedStopsTheHandlerAtTheFailingStep)
{
    std::vector<int> steps;
    guarded([&] {
        steps.push_back(1);
        throw std::runtime_error("step 2 failed");
        steps.push_back(3);
    });
    guarded([&] { steps.push_back(4); });
    // The throw skips step 3, but guarded returns normally, so the second call still runs and adds
    // 4.
    EXPECT_EQ(steps, (std::vector<int>{1, 4}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "step 2 failed.");
}

TEST_F(ErrorReport, AFailingReportDoesNotEscape)
{
    // The sink now fails while the first error is being reported, so guarded has to contain a
    // second exception as well.
    setMessageSink([](const QString&, const QString&, QMessageBox::Icon) { throw std::runtime_error("no box"); });
    EXPECT_NO_THROW(guarded([] { throw std::runtime_error("first"); }));
}

} // namespace
