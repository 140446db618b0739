#include "sound/PulseCuePlayer.h"

#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <pulse/pulseaudio.h>
#include <stdexcept>
#include <vector>

#include "sound/CueFile.h"
#include "sound/RegularFile.h"
#include "sound/WaveSynth.h"

namespace tavrin {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How much of a cue the server holds ahead: enough that a busy machine never starves it. The
// cue still sounds at once: the server starts with its first frame and places a new stream
// into what the sink has not played yet.
constexpr pa_usec_t kBufferAhead = 500'000;
// A cue still waiting for the server after this would sound late: it is dropped.
constexpr auto kCueTooLate = 1s;
// A server that has not answered by then is given up; the next cue tries again.
constexpr auto kConnectGiveUp = 3s;
constexpr auto kStopWait = 2s;

} // namespace

struct PulseCuePlayer::Worker {
    // Shared with the caller's thread, under `mutex`.
    std::mutex mutex;
    std::optional<std::string> request;
    bool quit = false;
    TavrinCueObserver observer = nullptr;
    void* observerContext = nullptr;
    pa_mainloop* loop = pa_mainloop_new();
    std::promise<void> stopped;

    // The sound thread's own.
    std::vector<std::uint8_t> alert;
    pa_context* context = nullptr;
    Clock::time_point connectStarted;
    pa_stream* stream = nullptr;
    std::size_t frameBytes = 0;
    bool streamDrained = false;
    std::unique_ptr<CueFile> cue; // playing on `stream`, or waiting for the server
    Clock::time_point cueRequested;

    ~Worker()
    {
        if (loop)
            pa_mainloop_free(loop);
    }

    void run()
    {
        for (;;) {
            std::optional<std::string> next;
            {
                std::lock_guard lock(mutex);
                if (quit)
                    break;
                next.swap(request);
            }
            if (next)
                serve(*next);
            tidy();
            // While connecting or waiting, wake up to give up in time.
            const bool waiting = (context && pa_context_get_state(context) != PA_CONTEXT_READY) || (cue && !stream);
            if (pa_mainloop_prepare(loop, waiting ? 100'000 : -1) < 0 || pa_mainloop_poll(loop) < 0
                || pa_mainloop_dispatch(loop) < 0)
                break;
        }
        stopStream();
        dropContext();
    }

    void serve(const std::string& path)
    {
        int source = TAVRIN_CUE_FILE;
        std::unique_ptr<CueFile> next = CueFile::open(openRegularFile(path));
        if (!next) {
            // Made by our own synthesiser the first time it is needed (about a millisecond).
            if (alert.empty())
                alert = synthesiseCue("default");
            next = CueFile::open(std::make_unique<MemoryBytes>(alert));
            source = TAVRIN_CUE_ALERT;
        }
        {
            std::lock_guard lock(mutex);
            if (observer)
                observer(observerContext, path.c_str(), source);
        }
        stopStream();
        cue = std::move(next);
        cueRequested = Clock::now();
        if (!context)
            connect();
        if (context && pa_context_get_state(context) == PA_CONTEXT_READY)
            startStream();
    }

    // Failed, finished or too late: let go of it here, outside the library's callbacks.
    void tidy()
    {
        const Clock::time_point now = Clock::now();
        if (context) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state) || (state != PA_CONTEXT_READY && now - connectStarted > kConnectGiveUp)) {
                stopStream();
                cue.reset();
                dropContext();
            }
        }
        if (stream && (streamDrained || !PA_STREAM_IS_GOOD(pa_stream_get_state(stream))))
            stopStream();
        if (cue && !stream && now - cueRequested > kCueTooLate)
            cue.reset();
    }

    void connect()
    {
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Tavrin");
        pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "tavrin");
        context = pa_context_new_with_proplist(pa_mainloop_get_api(loop), "Tavrin", props);
        pa_proplist_free(props);
        if (!context)
            return;
        pa_context_set_state_callback(context, &Worker::onContextState, this);
        connectStarted = Clock::now();
        // Never start a server of our own: no server is silence.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            dropContext();
    }

    void dropContext()
    {
        if (!context)
            return;
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    void startStream()
    {
        if (!cue || stream)
            return;
        pa_sample_spec format{PA_SAMPLE_FLOAT32NE, cue->rate(), std::uint8_t(cue->channels())};
        pa_channel_map map;
        pa_channel_map_init_extend(&map, format.channels, PA_CHANNEL_MAP_WAVEEX);
        stream = pa_stream_new(context, "cue", &format, &map);
        if (!stream) {
            cue.reset();
            return;
        }
        frameBytes = pa_frame_size(&format);
        streamDrained = false;
        pa_stream_set_write_callback(stream, &Worker::onWrite, this);
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = std::uint32_t(pa_usec_to_bytes(kBufferAhead, &format));
        attr.prebuf = std::uint32_t(frameBytes);
        attr.minreq = std::uint32_t(-1);
        attr.fragsize = std::uint32_t(-1);
        if (pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0)
            stopStream();
    }

    // Cuts the cue off: the server drops what it still holds of it.
    void stopStream()
    {
        if (stream) {
            pa_stream_set_write_callback(stream, nullptr, nullptr);
            if (pa_stream_get_state(stream) == PA_STREAM_CREATING) {
                // Not disconnectable until the server has made it; it would stay there silent.
                pa_stream_set_state_callback(stream, &Worker::disconnectWhenReady, nullptr);
            } else {
                pa_stream_disconnect(stream);
                pa_stream_unref(stream);
            }
            stream = nullptr;
        }
        cue.reset();
        streamDrained = false;
    }

    void write(pa_stream* s, std::size_t bytes)
    {
        while (bytes >= frameBytes) {
            void* data = nullptr;
            std::size_t size = bytes;
            if (pa_stream_begin_write(s, &data, &size) < 0 || !data)
                return;
            const std::size_t frames = std::min(size, bytes) / frameBytes;
            const std::size_t got = frames ? cue->read(static_cast<float*>(data), frames) : 0;
            if (got > 0)
                pa_stream_write(s, data, got * frameBytes, nullptr, 0, PA_SEEK_RELATIVE);
            else
                pa_stream_cancel_write(s);
            if (got < frames || frames == 0) {
                finish(s);
                return;
            }
            bytes -= got * frameBytes;
        }
    }

    // The whole sound is with the server: let it play out, then the stream goes.
    void finish(pa_stream* s)
    {
        pa_stream_set_write_callback(s, nullptr, nullptr);
        if (pa_operation* op = pa_stream_drain(s, &Worker::onDrained, this))
            pa_operation_unref(op);
        else
            streamDrained = true;
    }

    // Owns the reference of a stream cut off while it was being made.
    static void disconnectWhenReady(pa_stream* s, void*)
    {
        const pa_stream_state_t state = pa_stream_get_state(s);
        if (state == PA_STREAM_CREATING)
            return;
        pa_stream_set_state_callback(s, nullptr, nullptr);
        if (state == PA_STREAM_READY)
            pa_stream_disconnect(s);
        pa_stream_unref(s);
    }

    static void onWrite(pa_stream* s, std::size_t bytes, void* self)
    {
        auto* w = static_cast<Worker*>(self);
        if (s == w->stream && w->cue)
            w->write(s, bytes);
    }

    static void onDrained(pa_stream* s, int, void* self)
    {
        auto* w = static_cast<Worker*>(self);
        if (s == w->stream)
            w->streamDrained = true;
    }

    static void onContextState(pa_context* c, void* self)
    {
        auto* w = static_cast<Worker*>(self);
        if (c == w->context && pa_context_get_state(c) == PA_CONTEXT_READY)
            w->startStream();
    }
};

PulseCuePlayer::PulseCuePlayer()
    : worker_(std::make_shared<Worker>())
{
    if (!worker_->loop)
        throw std::runtime_error("no main loop for the sound thread");
    std::shared_ptr<Worker> worker = worker_;
    thread_ = std::thread([worker] {
        worker->run();
        worker->stopped.set_value();
    });
}

PulseCuePlayer::~PulseCuePlayer()
{
    std::future<void> stopped = worker_->stopped.get_future();
    {
        std::lock_guard lock(worker_->mutex);
        worker_->quit = true;
        worker_->observer = nullptr;
    }
    pa_mainloop_wakeup(worker_->loop);
    if (stopped.wait_for(kStopWait) == std::future_status::ready)
        thread_.join();
    else
        thread_.detach(); // it holds its own share of the worker
}

void PulseCuePlayer::play(std::string path)
{
    {
        std::lock_guard lock(worker_->mutex);
        worker_->request = std::move(path);
    }
    pa_mainloop_wakeup(worker_->loop);
}

void PulseCuePlayer::observe(TavrinCueObserver observer, void* context)
{
    std::lock_guard lock(worker_->mutex);
    worker_->observer = observer;
    worker_->observerContext = context;
}

} // namespace tavrin
