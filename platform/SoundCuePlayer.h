// Plays cues from the "wave" folder through Qt Multimedia, one at a time.
#pragma once

#include <QObject>
#include <QUrl>
#include <filesystem>
#include <vector>

#include "core/Cues.h"

class QSoundEffect;

// A fresh effect per cue (a reused QSoundEffect goes quiet after a few plays on Qt 6.4);
// the previous one is stopped first. A file that is missing, unplayable or never finishes
// loading gives the built-in default alert. Never blocks, never throws, also with no audio
// device at all. Nothing of the audio stack is created before the first cue.
class SoundCuePlayer : public QObject, public tavrin::CuePlayer {
    Q_OBJECT
public:
    explicit SoundCuePlayer(std::filesystem::path programDir, QObject* parent = nullptr);
    ~SoundCuePlayer() override;

    void PlayWave(std::string_view name) override;

    // The built-in alert played in place of a missing or unplayable cue.
    static QUrl DefaultAlert();
    // How long a cue may stay loading before the default alert plays instead.
    static constexpr int kLoadTimeoutMs = 1500;

    // The effect of the cue now playing or loading (nullptr before the first cue).
    const QSoundEffect* Current() const { return current_; }

protected:
    // Plays `source` as the one cue; when it fails or stays loading and `fallBackToDefault`,
    // the default alert follows. Tests reach files here that PlayWave would turn away.
    void Play(const QUrl& source, bool fallBackToDefault);

private:
    void OnStatus(QSoundEffect* effect, bool fallBackToDefault);
    void OnLoadTimeout(QSoundEffect* effect);
    void Retire();
    void Purge();
    bool AnyLoading() const;

    std::filesystem::path programDir_;
    QSoundEffect* current_ = nullptr;
    // Stopped effects waiting to be destroyed. On Qt 6.4 destroying an effect waits until no
    // sample is loading, so they are destroyed only when none is.
    std::vector<QSoundEffect*> retired_;
    // A sample never finished loading: from now on no effect can be destroyed without hanging.
    bool loaderStuck_ = false;
};
