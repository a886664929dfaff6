/* The least that a host does: embed PERSISTENT_FOLDER BUILT_IN_FOLDER */
#include <stdio.h>

#include <kiln/kiln.h>

static int on_call(void* user, const char* method, const char* text) {
    (void)user;
    printf("%s: %s\n", method, text); /* answer with kiln_deliver(kiln, "AppBridge", callback, reply) */
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    /* A real host makes its OpenGL ES 3 context current first, and leaves no_graphics at 0. */
    kiln_config config = {.persistent_folder = argv[1],
                          .built_in_folder = argv[2],
                          .on_call = on_call,
                          .audio = KILN_AUDIO_NONE,
                          .no_graphics = 1};
    kiln_module* kiln = NULL;
    if (kiln_create(&config, &kiln) != KILN_OK) {
        fprintf(stderr, "%s\n", kiln_last_error());
        return 1;
    }
    int frames = 0;
    kiln_frame_result frame; /* present if frame.drew; come back after frame.next_frame_s */
    while (frames < 10 && kiln_frame(kiln, KILN_DRAW_WHEN_CHANGED, &frame) == KILN_OK) ++frames;
    kiln_destroy(kiln);
    printf("ran %d frames\n", frames);
    return 0;
}
