/* Kiln: a game lobby that an app embeds. This is its whole public surface.
 *
 * The host owns the window, the OpenGL ES 3 context and the loop. Every function but kiln_deliver must be called on
 * the thread that called kiln_create, with the context current, and not from inside one of the host's callbacks.
 * The framebuffer that Kiln draws into needs a depth buffer and 8 stencil bits.
 * Texts are UTF-8. One module lives at a time; after kiln_destroy, kiln_create works again. */
#ifndef KILN_KILN_H
#define KILN_KILN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KILN_API __attribute__((visibility("default")))

typedef struct kiln_module kiln_module;

typedef enum kiln_result {
    KILN_OK = 0,
    KILN_INVALID_ARGUMENT = 1, /* a null, a value out of range, or a module that is not the live one */
    KILN_INVALID_STATE = 2,    /* a second module, the wrong thread, or a call from inside a callback */
    KILN_FAILED = 3            /* see kiln_last_error */
} kiln_result;

typedef enum kiln_platform { KILN_PLATFORM_ANDROID = 0, KILN_PLATFORM_IOS, KILN_PLATFORM_DESKTOP } kiln_platform;

typedef enum kiln_audio {
    KILN_AUDIO_DEVICE = 0, /* the sound card; silence if there is none */
    KILN_AUDIO_NONE,
    KILN_AUDIO_LOOPBACK /* mixed into memory, for tests */
} kiln_audio;

typedef enum kiln_log_level { KILN_LOG_INFO = 0, KILN_LOG_WARNING, KILN_LOG_ERROR, KILN_LOG_EXCEPTION } kiln_log_level;

/* A clock in place of the real one. The module then does its network work only inside kiln_pump. */
typedef struct kiln_clock {
    void* user;
    double (*monotonic)(void* user); /* seconds; any thread */
    int64_t (*wall_ms)(void* user);  /* since the Unix epoch; any thread */
    /* The module is blocked in a wait and has nothing to do: let its servers work, or else move time on. */
    void (*advance)(void* user, double seconds);
} kiln_clock;

/* Zero it, then set what you need. Nothing in it has to outlive kiln_create but what `user` points to. */
typedef struct kiln_config {
    const char* settings_file;     /* JSON: server addresses, signing keys, an extra CA; optional */
    const char* persistent_folder; /* writable, kept between runs */
    const char* built_in_folder;   /* the content that ships with the app */
    kiln_platform platform;
    kiln_audio audio;
    int width, height; /* of the surface, in pixels; 0 means 750 x 1624 */
    int no_graphics;   /* there is no GL context: run without drawing */
    int standalone;    /* run with the bridge off, showing the debug login */
    int verbose;       /* log everything, not only errors */

    void* user;
    /* The module calls the host's `method` with one JSON text. Return 0, or anything else when the call failed. */
    int (*on_call)(void* user, const char* method, const char* text);
    /* Optional; any thread. Without it, warnings and errors go to standard error. */
    void (*on_log)(void* user, kiln_log_level level, const char* text);

    const kiln_clock* clock;  /* optional */
    double wall_clock_offset; /* seconds added to the wall clock */
    uint64_t seed;            /* 0 takes a random one */
} kiln_config;

KILN_API kiln_result kiln_create(const kiln_config* config, kiln_module** module);

/* Saves, stops every thread and frees everything. */
KILN_API kiln_result kiln_destroy(kiln_module* module);

/* Why this thread's last call failed. Valid until its next call. */
KILN_API const char* kiln_last_error(void);

typedef enum kiln_draw {
    KILN_DRAW_WHEN_CHANGED = 0,
    KILN_DRAW_ALWAYS,          /* the surface was exposed, or the host draws over it */
    KILN_DRAW_ONLY_FOR_CAPTURE /* no one will see this frame */
} kiln_draw;

typedef struct kiln_frame_result {
    int drew;            /* present the surface only when this is set */
    double next_frame_s; /* the next frame is due this long after this one began; below 30 frames a second, sooner
                            when a timer of the module falls due before */
} kiln_frame_result;

/* Runs one frame and draws into the bound framebuffer. `result` may be null. */
KILN_API kiln_result kiln_frame(kiln_module* module, kiln_draw draw, kiln_frame_result* result);
KILN_API kiln_result kiln_resize(kiln_module* module, int width, int height);
KILN_API kiln_result kiln_pause(kiln_module* module);
KILN_API kiln_result kiln_resume(kiln_module* module);

typedef enum kiln_pointer_phase {
    KILN_POINTER_DOWN = 0,
    KILN_POINTER_MOVE,
    KILN_POINTER_UP,
    KILN_POINTER_CANCEL
} kiln_pointer_phase;

/* Other keys are named by their lower-case ASCII code. */
typedef enum kiln_key_code {
    KILN_KEY_BACKSPACE = 8,
    KILN_KEY_TAB = 9,
    KILN_KEY_RETURN = 13,
    KILN_KEY_ESCAPE = 27, /* also the phone's back button */
    KILN_KEY_DELETE = 127,
    KILN_KEY_LEFT = 256,
    KILN_KEY_RIGHT,
    KILN_KEY_UP,
    KILN_KEY_DOWN,
    KILN_KEY_F1
} kiln_key_code;

/* Positions are pixels from the top left. `pointer` tells fingers apart; a mouse's left button is 0. */
KILN_API kiln_result kiln_pointer(kiln_module* module, int pointer, kiln_pointer_phase phase, float x, float y);
KILN_API kiln_result kiln_wheel(kiln_module* module, float x, float y, float steps_x, float steps_y);
KILN_API kiln_result kiln_key(kiln_module* module, int key, int is_down);
KILN_API kiln_result kiln_text(kiln_module* module, const char* text);

/* Queues `text` for the method of the named object, usually "AppBridge". Any thread, and inside callbacks, also while
 * another thread destroys the module: a text that comes while it ends is dropped unread, and once kiln_destroy has
 * returned the call gives KILN_INVALID_ARGUMENT. A text of more than 512 KB is not read: the module logs an error line
 * that gives its length in its place. */
KILN_API kiln_result kiln_deliver(kiln_module* module, const char* object, const char* method, const char* text);

/* Gives {"scene", "counters"} as JSON, and the visible "objects" if asked. The text is valid until the next call. */
KILN_API kiln_result kiln_inspect(kiln_module* module, int with_objects, const char** json);

/* For a host with a clock of its own: does the pool, file and network work that can be done now, and tells whether
 * there was any. Move the clock only when there was none. */
KILN_API kiln_result kiln_pump(kiln_module* module, int* progressed);

#ifdef __cplusplus
}
#endif

#endif
