// A program folder for the cue player tests: the built sound module beside an empty wave folder.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/SoundCuePlayer.h"
#include "support/TempDir.h"

struct CueFolder {
    TempDir dir;

    explicit CueFolder(bool withModule = true)
    {
        std::filesystem::create_directories(dir / "wave");
        if (withModule)
            std::filesystem::create_symlink(std::filesystem::path(TAVRIN_BUILD_PROGRAM_DIR) / SoundCuePlayer::kModuleName,
                                            dir / SoundCuePlayer::kModuleName);
    }

    const std::filesystem::path& path() const { return dir.path(); }
    std::filesystem::path wave(const std::string& name) const { return dir / "wave" / name; }
    void write(const std::string& name, const std::string& bytes) const { TempDir::writeBytes(wave(name), bytes); }

    static bool haveSox() { return !QStandardPaths::findExecutable("sox").isEmpty(); }

    // A 440 Hz tone of `seconds`, faded in and out, written by sox in the form its options give.
    bool sox(const std::string& name, const QStringList& form, double seconds = 0.3) const
    {
        QStringList args{"-n", "-r", "44100", "-c", "1"};
        args << form << QString::fromStdString(wave(name).string()) << "synth" << QString::number(seconds) << "sine"
             << "440" << "vol" << "0.5" << "fade" << "q" << "0.01" << QString::number(seconds) << "0.01";
        return QProcess::execute("sox", args) == 0;
    }
};

// The sources the player chose, in order, as its observer is told them on the sound thread.
class ChosenSources {
public:
    void attach(SoundCuePlayer& player)
    {
        player.observe([this](const std::string& path, SoundCuePlayer::Source s) {
            std::lock_guard lock(mutex_);
            chosen_.push_back({path, s});
        });
    }
    struct Choice {
        std::string path;
        SoundCuePlayer::Source source;
    };
    std::vector<Choice> all() const
    {
        std::lock_guard lock(mutex_);
        return chosen_;
    }
    std::size_t count() const { return all().size(); }

private:
    mutable std::mutex mutex_;
    std::vector<Choice> chosen_;
};
