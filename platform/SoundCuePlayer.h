// Plays cues from the "wave" folder through Qt Multimedia, one at a time.
#pragma once

#include <QObject>
#include <filesystem>
#include <memory>

#include "core/Cues.h"

class QSoundEffect;

// A fresh effect per cue (a reused QSoundEffect goes quiet after a few plays on Qt 6.4);
// the previous one is stopped first. A file that fails or never finishes loading gives the
// built-in default alert. Never blocks, never throws, also with no audio device at all.
class SoundCuePlayer : public QObject, public tavrin::CuePlayer {
    Q_OBJECT
public:
    explicit SoundCuePlayer(std::filesystem::path programDir, QObject* parent = nullptr);
    ~SoundCuePlayer() override;

    void PlayWave(std::string_view name) override;

private:
    std::filesystem::path programDir_;
    QSoundEffect* current_ = nullptr;
};
