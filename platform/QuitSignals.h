// The requests to end the program that come from outside its windows: SIGTERM, SIGINT and SIGHUP
// (a logout, `kill`, Ctrl+C or a closed terminal) and the session manager's commit-data request.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <vector>

class QuitSignals : public QObject {
    Q_OBJECT
public:
    // Catches the three signals from here on, for the life of this object; one at a time, also
    // when the program was started with them blocked. A signal the program was started with
    // ignored (as under `nohup`) stays ignored.
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

signals:
    // Emitted in the event loop for each signal caught and each commit-data request.
    void quitRequested();

private:
    void drain();

    int pipe_[2] = {-1, -1}; // the signal handler writes to [1]; the event loop reads [0]
    QSocketNotifier* notifier_ = nullptr;
    std::vector<int> caught_;
};
