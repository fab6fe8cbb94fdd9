/*
 * Defines, with C linkage, the PulseAudio and sound-file functions the program calls, so its calls
 * bind to these definitions rather than to the libraries. pulse() and soundFiles() each open their
 * library once through a function-local static; each forwarder keeps the symbol it found in a
 * static of its own. When the handle or the symbol is null, a forwarder returns a fixed failure
 * value that sends the callers in pulse_sound.cpp and pulse_volume.cpp down their no-server path:
 * null objects, -1, a FAILED state, a muted volume.
 */
#include <dlfcn.h>

#include <cstdio>

#include <pulse/pulseaudio.h>
#include <sndfile.h>

// The sound server's client library, and the sound file library, are loaded when
// the program first plays a sound or touches the volume, not with the program: the
// two and the codecs they link took a good part of the start. The program's calls
// reach the definitions below; each looks up the library's function of its name
// once and hands the call on. Should a library not load, the main loops are not
// made (null) and no sound file opens, so the sound and the volume act as without a
// server; any other call fails as the library says a call fails.

namespace {

// RTLD_NOW resolves all of the library's own symbols at load, so an incomplete install fails here
// rather than during a later call.
void* openLibrary(const char* name) {
    void* opened = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!opened) {
        // The loader's message is printed when there is one, else the library name.
        const char* error = ::dlerror();
        std::fprintf(stderr, "quenda: %s; no sound is played, no volume changed\n",
                     error ? error : name);
    }
    return opened;
}

void* pulse() {
    // A function-local static is initialised once, even with calls from several threads; a failed
    // open stays null and is reported only once.
    static void* const handle = openLibrary("libpulse.so.0");
    return handle;
}

void* soundFiles() {
    // A separate handle: when only the sound-file library fails, the volume still works.
    static void* const handle = openLibrary("libsndfile.so.1");
    return handle;
}

// The library's function of that name and type; null when it has none.
template <typename Function>
Function* resolve(void* library, const char* name) {
    // A null library gives null without calling dlsym, so each forwarder tests just its own
    // pointer.
    return library ? reinterpret_cast<Function*>(::dlsym(library, name)) : nullptr;
}

}  // namespace

extern "C" {

int pa_channel_map_has_position(const pa_channel_map* map, pa_channel_position_t p) {
    // decltype of the header's declaration gives the pointer exactly the type the callers compile
    // against.
    static const auto theirs =
        resolve<decltype(::pa_channel_map_has_position)>(pulse(), "pa_channel_map_has_position");
    // 0 reads as "the map has no such position".
    return theirs ? theirs(map, p) : 0;
}

pa_channel_map* pa_channel_map_init_extend(pa_channel_map* m, unsigned channels,
                                           pa_channel_map_def_t def) {
    static const auto theirs =
        resolve<decltype(::pa_channel_map_init_extend)>(pulse(), "pa_channel_map_init_extend");
    // Null makes start() treat the layout as unplayable.
    return theirs ? theirs(m, channels, def) : nullptr;
}

int pa_context_connect(pa_context* c, const char* server, pa_context_flags_t flags,
                       const pa_spawn_api* api) {
    static const auto theirs =
        resolve<decltype(::pa_context_connect)>(pulse(), "pa_context_connect");
    // -1 is taken as a failed connect by both players' connection code.
    return theirs ? theirs(c, server, flags, api) : -1;
}

void pa_context_disconnect(pa_context* c) {
    static const auto theirs =
        resolve<decltype(::pa_context_disconnect)>(pulse(), "pa_context_disconnect");
    // Forwarders of void functions do nothing when unresolved.
    if (theirs) {
        theirs(c);
    }
}

pa_operation* pa_context_get_sink_info_by_name(pa_context* c, const char* name,
                                               pa_sink_info_cb_t cb, void* userdata) {
    static const auto theirs = resolve<decltype(::pa_context_get_sink_info_by_name)>(
        pulse(), "pa_context_get_sink_info_by_name");
    // A null operation makes PulseVolume report a refused request.
    return theirs ? theirs(c, name, cb, userdata) : nullptr;
}

pa_context_state_t pa_context_get_state(const pa_context* c) {
    static const auto theirs =
        resolve<decltype(::pa_context_get_state)>(pulse(), "pa_context_get_state");
    // FAILED, so a context never looks ready or good.
    return theirs ? theirs(c) : PA_CONTEXT_FAILED;
}

pa_context* pa_context_new(pa_mainloop_api* mainloop, const char* name) {
    static const auto theirs = resolve<decltype(::pa_context_new)>(pulse(), "pa_context_new");
    // A null context makes connected() fail with "no sound server".
    return theirs ? theirs(mainloop, name) : nullptr;
}

pa_context* pa_context_new_with_proplist(pa_mainloop_api* mainloop, const char* name,
                                         const pa_proplist* proplist) {
    static const auto theirs =
        resolve<decltype(::pa_context_new_with_proplist)>(pulse(), "pa_context_new_with_proplist");
    // A null context makes ensureContext() return false.
    return theirs ? theirs(mainloop, name, proplist) : nullptr;
}

pa_operation* pa_context_set_sink_volume_by_name(pa_context* c, const char* name,
                                                 const pa_cvolume* volume,
                                                 pa_context_success_cb_t cb, void* userdata) {
    static const auto theirs = resolve<decltype(::pa_context_set_sink_volume_by_name)>(
        pulse(), "pa_context_set_sink_volume_by_name");
    return theirs ? theirs(c, name, volume, cb, userdata) : nullptr;
}

void pa_context_set_state_callback(pa_context* c, pa_context_notify_cb_t cb, void* userdata) {
    static const auto theirs = resolve<decltype(::pa_context_set_state_callback)>(
        pulse(), "pa_context_set_state_callback");
    if (theirs) {
        theirs(c, cb, userdata);
    }
}

void pa_context_unref(pa_context* c) {
    static const auto theirs = resolve<decltype(::pa_context_unref)>(pulse(), "pa_context_unref");
    if (theirs) {
        theirs(c);
    }
}

pa_volume_t pa_cvolume_get_position(const pa_cvolume* cv, const pa_channel_map* map,
                                    pa_channel_position_t t) {
    static const auto theirs =
        resolve<decltype(::pa_cvolume_get_position)>(pulse(), "pa_cvolume_get_position");
    // A muted volume makes read() give level 0 for that channel.
    return theirs ? theirs(cv, map, t) : PA_VOLUME_MUTED;
}

pa_volume_t pa_cvolume_max(const pa_cvolume* a) {
    static const auto theirs = resolve<decltype(::pa_cvolume_max)>(pulse(), "pa_cvolume_max");
    return theirs ? theirs(a) : PA_VOLUME_MUTED;
}

pa_cvolume* pa_cvolume_set(pa_cvolume* a, unsigned channels, pa_volume_t v) {
    static const auto theirs = resolve<decltype(::pa_cvolume_set)>(pulse(), "pa_cvolume_set");
    // write() ignores the result, so `wanted` keeps the values its loop set.
    return theirs ? theirs(a, channels, v) : nullptr;
}

int pa_mainloop_dispatch(pa_mainloop* m) {
    static const auto theirs =
        resolve<decltype(::pa_mainloop_dispatch)>(pulse(), "pa_mainloop_dispatch");
    // -1 from prepare, poll or dispatch makes runUntil() return false.
    return theirs ? theirs(m) : -1;
}

void pa_mainloop_free(pa_mainloop* m) {
    static const auto theirs = resolve<decltype(::pa_mainloop_free)>(pulse(), "pa_mainloop_free");
    if (theirs) {
        theirs(m);
    }
}

pa_mainloop_api* pa_mainloop_get_api(pa_mainloop* m) {
    static const auto theirs =
        resolve<decltype(::pa_mainloop_get_api)>(pulse(), "pa_mainloop_get_api");
    return theirs ? theirs(m) : nullptr;
}

pa_mainloop* pa_mainloop_new(void) {
    static const auto theirs = resolve<decltype(::pa_mainloop_new)>(pulse(), "pa_mainloop_new");
    // A null loop makes PulseVolume's connected() return false at once.
    return theirs ? theirs() : nullptr;
}

int pa_mainloop_poll(pa_mainloop* m) {
    static const auto theirs = resolve<decltype(::pa_mainloop_poll)>(pulse(), "pa_mainloop_poll");
    return theirs ? theirs(m) : -1;
}

int pa_mainloop_prepare(pa_mainloop* m, int timeout) {
    static const auto theirs =
        resolve<decltype(::pa_mainloop_prepare)>(pulse(), "pa_mainloop_prepare");
    return theirs ? theirs(m, timeout) : -1;
}

void pa_operation_cancel(pa_operation* o) {
    static const auto theirs =
        resolve<decltype(::pa_operation_cancel)>(pulse(), "pa_operation_cancel");
    if (theirs) {
        theirs(o);
    }
}

void pa_operation_unref(pa_operation* o) {
    static const auto theirs =
        resolve<decltype(::pa_operation_unref)>(pulse(), "pa_operation_unref");
    if (theirs) {
        theirs(o);
    }
}

void pa_proplist_free(pa_proplist* p) {
    static const auto theirs = resolve<decltype(::pa_proplist_free)>(pulse(), "pa_proplist_free");
    if (theirs) {
        theirs(p);
    }
}

pa_proplist* pa_proplist_new(void) {
    static const auto theirs = resolve<decltype(::pa_proplist_new)>(pulse(), "pa_proplist_new");
    return theirs ? theirs() : nullptr;
}

int pa_proplist_sets(pa_proplist* p, const char* key, const char* value) {
    static const auto theirs = resolve<decltype(::pa_proplist_sets)>(pulse(), "pa_proplist_sets");
    return theirs ? theirs(p, key, value) : -1;
}

int pa_sample_spec_valid(const pa_sample_spec* layout) {
    static const auto theirs =
        resolve<decltype(::pa_sample_spec_valid)>(pulse(), "pa_sample_spec_valid");
    // 0 marks every layout invalid, so start() drops the sound.
    return theirs ? theirs(layout) : 0;
}

int pa_stream_connect_playback(pa_stream* s, const char* dev, const pa_buffer_attr* attr,
                               pa_stream_flags_t flags, const pa_cvolume* volume,
                               pa_stream* sync_stream) {
    static const auto theirs =
        resolve<decltype(::pa_stream_connect_playback)>(pulse(), "pa_stream_connect_playback");
    // -1 makes start() finish the new playback at once.
    return theirs ? theirs(s, dev, attr, flags, volume, sync_stream) : -1;
}

int pa_stream_disconnect(pa_stream* s) {
    static const auto theirs =
        resolve<decltype(::pa_stream_disconnect)>(pulse(), "pa_stream_disconnect");
    return theirs ? theirs(s) : -1;
}

pa_operation* pa_stream_drain(pa_stream* s, pa_stream_success_cb_t cb, void* userdata) {
    static const auto theirs = resolve<decltype(::pa_stream_drain)>(pulse(), "pa_stream_drain");
    // A null drain leaves finish() nothing to cancel.
    return theirs ? theirs(s, cb, userdata) : nullptr;
}

pa_stream_state_t pa_stream_get_state(const pa_stream* p) {
    static const auto theirs =
        resolve<decltype(::pa_stream_get_state)>(pulse(), "pa_stream_get_state");
    // FAILED, so finish() takes a stream down at once instead of waiting for it to be created.
    return theirs ? theirs(p) : PA_STREAM_FAILED;
}

pa_stream* pa_stream_new_with_proplist(pa_context* c, const char* name, const pa_sample_spec* ss,
                                       const pa_channel_map* map, pa_proplist* p) {
    static const auto theirs =
        resolve<decltype(::pa_stream_new_with_proplist)>(pulse(), "pa_stream_new_with_proplist");
    // A null stream makes start() return with nothing playing.
    return theirs ? theirs(c, name, ss, map, p) : nullptr;
}

void pa_stream_set_state_callback(pa_stream* s, pa_stream_notify_cb_t cb, void* userdata) {
    static const auto theirs =
        resolve<decltype(::pa_stream_set_state_callback)>(pulse(), "pa_stream_set_state_callback");
    if (theirs) {
        theirs(s, cb, userdata);
    }
}

void pa_stream_set_write_callback(pa_stream* p, pa_stream_request_cb_t cb, void* userdata) {
    static const auto theirs =
        resolve<decltype(::pa_stream_set_write_callback)>(pulse(), "pa_stream_set_write_callback");
    if (theirs) {
        theirs(p, cb, userdata);
    }
}

void pa_stream_unref(pa_stream* s) {
    static const auto theirs = resolve<decltype(::pa_stream_unref)>(pulse(), "pa_stream_unref");
    if (theirs) {
        theirs(s);
    }
}

int pa_stream_write(pa_stream* p, const void* data, size_t nbytes, pa_free_cb_t free_cb,
                    int64_t offset, pa_seek_mode_t seek) {
    static const auto theirs = resolve<decltype(::pa_stream_write)>(pulse(), "pa_stream_write");
    return theirs ? theirs(p, data, nbytes, free_cb, offset, seek) : -1;
}

void pa_threaded_mainloop_free(pa_threaded_mainloop* m) {
    static const auto theirs =
        resolve<decltype(::pa_threaded_mainloop_free)>(pulse(), "pa_threaded_mainloop_free");
    if (theirs) {
        theirs(m);
    }
}

pa_mainloop_api* pa_threaded_mainloop_get_api(pa_threaded_mainloop* m) {
    static const auto theirs =
        resolve<decltype(::pa_threaded_mainloop_get_api)>(pulse(), "pa_threaded_mainloop_get_api");
    return theirs ? theirs(m) : nullptr;
}

void pa_threaded_mainloop_lock(pa_threaded_mainloop* m) {
    static const auto theirs =
        resolve<decltype(::pa_threaded_mainloop_lock)>(pulse(), "pa_threaded_mainloop_lock");
    if (theirs) {
        theirs(m);
    }
}

pa_threaded_mainloop* pa_threaded_mainloop_new(void) {
    static const auto theirs =
        resolve<decltype(::pa_threaded_mainloop_new)>(pulse(), "pa_threaded_mainloop_new");
    // A null loop makes play() return without a loop, to try again next time.
    return theirs ? theirs() : nullptr;
}

int pa_threaded_mainloop_start(pa_threaded_mainloop* m) {
    static const auto theirs =
        resolve<decltype(::pa_threaded_mainloop_start)>(pulse(), "pa_threaded_mainloop_start");
    // -1 makes play() free the loop it just made.
    return theirs ? theirs(m) : -1;
}

void pa_threaded_mainloop_stop(pa_threaded_mainloop* m) {
    static const auto theirs =
        resolve<decltype(::pa_threaded_mainloop_stop)>(pulse(), "pa_threaded_mainloop_stop");
    if (theirs) {
        theirs(m);
    }
}

void pa_threaded_mainloop_unlock(pa_threaded_mainloop* m) {
    static const auto theirs =
        resolve<decltype(::pa_threaded_mainloop_unlock)>(pulse(), "pa_threaded_mainloop_unlock");
    if (theirs) {
        theirs(m);
    }
}

SNDFILE* sf_open_fd(int fd, int mode, SF_INFO* sfinfo, int close_desc) {
    static const auto theirs = resolve<decltype(::sf_open_fd)>(soundFiles(), "sf_open_fd");
    // A null file makes decodeSoundFile() return nothing.
    return theirs ? theirs(fd, mode, sfinfo, close_desc) : nullptr;
}

sf_count_t sf_readf_float(SNDFILE* sndfile, float* ptr, sf_count_t frames) {
    static const auto theirs = resolve<decltype(::sf_readf_float)>(soundFiles(), "sf_readf_float");
    // 0 frames stops the decode loop; a sound with no frames gives nothing.
    return theirs ? theirs(sndfile, ptr, frames) : 0;
}

int sf_close(SNDFILE* sndfile) {
    static const auto theirs = resolve<decltype(::sf_close)>(soundFiles(), "sf_close");
    return theirs ? theirs(sndfile) : 0;
}

}  // extern "C"
