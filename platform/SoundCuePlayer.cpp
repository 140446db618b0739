// SoundCuePlayer: each cue on a fresh QSoundEffect, the built-in alert when a file will not play.
#include "SoundCuePlayer.h"

#include <QSoundEffect>
#include <QTimer>
#include <algorithm>

#include "WaveCheck.h"

SoundCuePlayer::SoundCuePlayer(std::filesystem::path programDir, QObject* parent)
    : QObject(parent)
    , programDir_(std::move(programDir))
{
}

SoundCuePlayer::~SoundCuePlayer()
{
    Retire();
    if (loaderStuck_ || AnyLoading()) {
        // Destroying them would wait for a load that may never end; the process is ending anyway.
        for (QSoundEffect* e : retired_)
            e->setParent(nullptr);
        return;
    }
    qDeleteAll(retired_);
}

QUrl SoundCuePlayer::DefaultAlert()
{
    return QUrl(QStringLiteral("qrc:/tavrin/default.wav"));
}

void SoundCuePlayer::PlayWave(std::string_view name)
{
    try {
        const std::filesystem::path file = tavrin::CuePath(programDir_, name);
        if (IsPlayableWave(file))
            Play(QUrl::fromLocalFile(QString::fromStdString(file.string())), true);
        else
            Play(DefaultAlert(), false);
    } catch (...) {
        // A cue never affects the countdown.
    }
}

void SoundCuePlayer::Play(const QUrl& source, bool fallBackToDefault)
{
    Retire();
    auto* effect = new QSoundEffect(this);
    current_ = effect;
    connect(effect, &QSoundEffect::statusChanged, this,
            [this, effect, fallBackToDefault] { OnStatus(effect, fallBackToDefault); });
    QTimer::singleShot(kLoadTimeoutMs, effect, [this, effect] { OnLoadTimeout(effect); });
    effect->setSource(source);
    // Starts as soon as the sample has loaded.
    effect->play();
}

void SoundCuePlayer::OnStatus(QSoundEffect* effect, bool fallBackToDefault)
{
    if (effect->status() == QSoundEffect::Loading)
        return;
    if (effect == current_ && effect->status() == QSoundEffect::Error && fallBackToDefault)
        Play(DefaultAlert(), false);
    // Loaded or failed: retired effects held back by this load can go now.
    QMetaObject::invokeMethod(this, &SoundCuePlayer::Purge, Qt::QueuedConnection);
}

void SoundCuePlayer::OnLoadTimeout(QSoundEffect* effect)
{
    if (effect->status() != QSoundEffect::Loading)
        return;
    loaderStuck_ = true;
    if (effect == current_)
        Play(DefaultAlert(), false);
}

void SoundCuePlayer::Retire()
{
    if (!current_)
        return;
    // Without stop() the old cue would mix with the new one until it ends.
    current_->stop();
    retired_.push_back(current_);
    current_ = nullptr;
    // From the event loop: we may be inside one of the retired effect's own signals.
    QMetaObject::invokeMethod(this, &SoundCuePlayer::Purge, Qt::QueuedConnection);
}

bool SoundCuePlayer::AnyLoading() const
{
    const auto loading = [](const QSoundEffect* e) { return e->status() == QSoundEffect::Loading; };
    return (current_ && loading(current_)) || std::any_of(retired_.begin(), retired_.end(), loading);
}

void SoundCuePlayer::Purge()
{
    if (loaderStuck_ || AnyLoading())
        return;
    // At once, while we know that nothing is loading.
    qDeleteAll(retired_);
    retired_.clear();
}
