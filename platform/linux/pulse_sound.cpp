/*
 * Decodes on the caller's thread, then, under the threaded main loop's lock, ends whatever plays
 * or waits and either starts a stream at once or parks the sound in `waiting` until the context
 * turns ready. Each stream carries a Playback record as its callback data: onWritable copies
 * samples as the server asks, a drain lets them play out, and onDrained or a failed state hands
 * the record to finish(), which takes the stream down and deletes the record. `current` is the one
 * live record, so play() and stop() can end it; a lost context is only marked in its callback and
 * released by the next play().
 */
#include "platform/linux/pulse_sound.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <optional>

#include <pulse/pulseaudio.h>

#include "platform/linux/sound_file.h"

namespace {

// Event sounds are short; a longer one is cut after this much decoded sound.
constexpr qsizetype kMaxDecodedBytes = 64 * 1024 * 1024;

}  // namespace

// Everything below runs either on the caller's thread with the main loop locked,
// or in the main loop's thread (callbacks), which holds the same lock.
struct PulseSoundPlayer::Impl {
    // One sound on its way to the server.
    struct Playback {
        // Lets the static callbacks reach finish() and `current` through the record alone.
        Impl* owner = nullptr;
        pa_stream* stream = nullptr;
        // The pending drain, set only between the last write and onDrained; finish() cancels it so
        // onDrained never runs on a deleted record.
        pa_operation* drain = nullptr;
        DecodedSound sound;
        // Bytes of `samples` already handed over; reaching samples.size() starts the drain.
        qsizetype written = 0;
    };

    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    // Set by the state callback, which must not drop the context it runs for; ensureContext drops
    // it later.
    bool contextLost = false;
    // The record play() and stop() end; null when nothing plays.
    Playback* current = nullptr;
    std::optional<std::pair<DecodedSound, QString>> waiting;  // until the server answers
    QSet<QString> refusedNames;  // said once each; touched on the caller's thread only

    // Prints once per path: a later play of the same name stays silent.
    void sayNotRegular(const QString& path) {
        if (refusedNames.contains(path)) {
            return;
        }
        refusedNames.insert(path);
        std::fprintf(stderr,
                     "quenda: %s is a folder, a named pipe or a device, not a regular file; "
                     "the sound is not played\n",
                     QFile::encodeName(path).constData());
    }

    // The current stream and the context go while the lock keeps the loop thread's callbacks out;
    // the lock is released before the loop is stopped and freed.
    ~Impl() {
        // No loop: play() never had a sound to play or the loop failed to start, so there is
        // nothing to release.
        if (!loop) {
            return;
        }
        pa_threaded_mainloop_lock(loop);
        finish(current);
        dropContext();
        pa_threaded_mainloop_unlock(loop);
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }

    void dropContext() {
        if (!context) {
            return;
        }
        // Cleared first so the state changes of the disconnect no longer reach onContextState.
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
        // A new context starts unmarked.
        contextLost = false;
    }

    // Connects when there is no connection (or it was lost); false when even the
    // attempt cannot be made.
    bool ensureContext() {
        // A failed or terminated context is never reused: it goes and a new one is made below.
        if (context && contextLost) {
            dropContext();
        }
        if (context) {
            return true;
        }
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Quenda");
        pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "quenda");
        context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop), "Quenda", props);
        pa_proplist_free(props);
        if (!context) {
            return false;
        }
        // Set before connecting, under the lock, so the READY that starts a waiting sound cannot
        // be missed.
        pa_context_set_state_callback(context, &Impl::onContextState, this);
        // Never start a sound server of our own.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            // Leaves `context` null, so the next play() tries again.
            dropContext();
            return false;
        }
        return true;
    }

    static void onContextState(pa_context* c, void* userdata) {
        auto* self = static_cast<Impl*>(userdata);
        switch (pa_context_get_state(c)) {
            case PA_CONTEXT_READY:
                if (self->waiting) {
                    // Moved out and reset before start(), so `waiting` is already empty while the
                    // stream is made.
                    auto [sound, name] = std::move(*self->waiting);
                    self->waiting.reset();
                    self->start(std::move(sound), name);
                }
                break;
            case PA_CONTEXT_FAILED:
            case PA_CONTEXT_TERMINATED:
                // Released on the next play(), outside this callback.
                self->contextLost = true;
                // A sound waiting for this connection is dropped, not kept for a later one.
                self->waiting.reset();
                break;
            default:
                break;
        }
    }

    void start(DecodedSound sound, const QString& name) {
        // The layout follows decodeSoundFile: native-endian floats, the file's rate and channel
        // count, e.g. 2 channels at 44100 Hz.
        pa_sample_spec layout{};
        layout.format = PA_SAMPLE_FLOAT32NE;
        layout.rate = static_cast<uint32_t>(sound.sampleRate);
        layout.channels = static_cast<uint8_t>(sound.channels);
        pa_channel_map map;
        // An invalid spec or a channel count without a WAVEEX map drops the sound silently; play()
        // has already ended the previous one.
        if (!pa_sample_spec_valid(&layout) ||
            !pa_channel_map_init_extend(&map, layout.channels, PA_CHANNEL_MAP_WAVEEX)) {
            return;
        }
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "event");
        // The media name is the last part of the path, e.g. "sounds/ding.wav" gives "ding.wav";
        // the file name property gets the whole path.
        pa_proplist_sets(props, PA_PROP_MEDIA_NAME, QFileInfo(name).fileName().toUtf8());
        pa_proplist_sets(props, PA_PROP_MEDIA_FILENAME, name.toUtf8());
        pa_stream* s = pa_stream_new_with_proplist(context, "Event sound", &layout, &map, props);
        pa_proplist_free(props);
        if (!s) {
            return;
        }
        // The record owns the decoded samples and is the data of both stream callbacks until
        // finish() deletes it.
        auto* p = new Playback{this, s, nullptr, std::move(sound), 0};
        pa_stream_set_state_callback(s, &Impl::onStreamState, p);
        pa_stream_set_write_callback(s, &Impl::onWritable, p);
        // Set before connecting, so a failed connect's finish(p) clears it again.
        current = p;
        if (pa_stream_connect_playback(s, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) <
            0) {
            finish(p);
        }
    }

    // Ends a playback at once: its stream leaves the server. A stream the server
    // is still creating cannot be taken down yet; it goes as soon as it exists.
    void finish(Playback* p) {
        if (!p) {
            return;
        }
        // Cancelled before the record is deleted, so onDrained is never called with it.
        if (p->drain) {
            pa_operation_cancel(p->drain);
            pa_operation_unref(p->drain);
        }
        pa_stream* s = p->stream;
        // No more data requests reach a record that is about to be deleted.
        pa_stream_set_write_callback(s, nullptr, nullptr);
        if (pa_stream_get_state(s) == PA_STREAM_CREATING) {
            // Gets no record: it alone owns the stream now and releases it once it fails or, after
            // READY, terminates.
            pa_stream_set_state_callback(s, &Impl::onAbandonedState, nullptr);
        } else {
            pa_stream_set_state_callback(s, nullptr, nullptr);
            pa_stream_disconnect(s);
            pa_stream_unref(s);
        }
        // A callback may finish the record that is current; only then is `current` cleared.
        if (current == p) {
            current = nullptr;
        }
        delete p;
    }

    static void onAbandonedState(pa_stream* s, void*) {
        switch (pa_stream_get_state(s)) {
            case PA_STREAM_READY:
                pa_stream_disconnect(s);  // ends in TERMINATED, below
                break;
            case PA_STREAM_FAILED:
            case PA_STREAM_TERMINATED:
                pa_stream_set_state_callback(s, nullptr, nullptr);
                // Releases the reference the stream was made with; the callback is cleared first
                // so it runs no more.
                pa_stream_unref(s);
                break;
            default:
                break;
        }
    }

    static void onStreamState(pa_stream* s, void* userdata) {
        auto* p = static_cast<Playback*>(userdata);
        const pa_stream_state_t state = pa_stream_get_state(s);
        // A failed or terminated stream ends the same way as a drained one.
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
            p->owner->finish(p);
        }
    }

    static void onWritable(pa_stream* s, size_t requested, void* userdata) {
        auto* p = static_cast<Playback*>(userdata);
        const QByteArray& data = p->sound.samples;
        // What the server asks, capped at what is left: with 10000 bytes, 4096 written and 8192
        // requested, n is 5904 and `written` becomes 10000.
        const qsizetype n = std::min<qsizetype>(qsizetype(requested), data.size() - p->written);
        if (n > 0) {
            pa_stream_write(s, data.constData() + p->written, size_t(n), nullptr, 0,
                            PA_SEEK_RELATIVE);
            p->written += n;
        }
        // The `drain` test keeps a second drain from starting if the callback runs again.
        if (p->written == data.size() && !p->drain) {
            // All handed over: let the server play it out, then leave.
            pa_stream_set_write_callback(s, nullptr, nullptr);
            p->drain = pa_stream_drain(s, &Impl::onDrained, p);
        }
    }

    static void onDrained(pa_stream*, int, void* userdata) {
        auto* p = static_cast<Playback*>(userdata);
        // Released and cleared first, so finish() does not cancel an operation that has already
        // completed.
        pa_operation_unref(p->drain);
        p->drain = nullptr;
        p->owner->finish(p);
    }
};

PulseSoundPlayer::PulseSoundPlayer() : impl_(std::make_unique<Impl>()) {}

PulseSoundPlayer::~PulseSoundPlayer() = default;

bool PulseSoundPlayer::play(const QString& path) {
    bool notRegularFile = false;
    // Decoded before taking the lock, so the loop thread never waits on file reading.
    std::optional<DecodedSound> sound = decodeSoundFile(path, kMaxDecodedBytes, &notRegularFile);
    if (notRegularFile) {
        impl_->sayNotRegular(path);
    }
    // The loop is made only when there is a sound to play.
    if (!impl_->loop) {
        if (!sound) {
            return false;  // nothing plays, nothing to replace
        }
        impl_->loop = pa_threaded_mainloop_new();
        if (!impl_->loop || pa_threaded_mainloop_start(impl_->loop) < 0) {
            if (impl_->loop) {
                pa_threaded_mainloop_free(impl_->loop);
                impl_->loop = nullptr;
            }
            // The sound was read but cannot be heard; it still counts as readable, and the next
            // play() tries to make the loop again.
            return true;
        }
    }
    // Noted before `sound` is moved from.
    const bool readable = sound.has_value();
    pa_threaded_mainloop_lock(impl_->loop);
    // The old sound ends first, also when the new one cannot be read.
    impl_->finish(impl_->current);
    impl_->waiting.reset();
    // When no connection can even be attempted, the sound is dropped silently.
    if (sound && impl_->ensureContext()) {
        if (pa_context_get_state(impl_->context) == PA_CONTEXT_READY) {
            impl_->start(std::move(*sound), path);
        } else {
            // A connection still being made keeps only the latest sound; onContextState starts it
            // on READY.
            impl_->waiting.emplace(std::move(*sound), path);
        }
    }
    pa_threaded_mainloop_unlock(impl_->loop);
    return readable;
}

// Ends the sound and any waiting one; the loop and the connection stay for the next play().
void PulseSoundPlayer::stop() {
    if (!impl_->loop) {
        return;
    }
    pa_threaded_mainloop_lock(impl_->loop);
    impl_->finish(impl_->current);
    impl_->waiting.reset();
    pa_threaded_mainloop_unlock(impl_->loop);
}
