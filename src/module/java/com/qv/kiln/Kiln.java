package com.qv.kiln;

/**
 * The module, for a JVM app: the calls of kiln.h, on the one module that lives at a time.
 *
 * <p>The app supplies the class {@code com.qv.kiln.Bridge} with {@code static void call(String json)}, and one such
 * method for each "callback" that it names in a getCurrentGame action.
 *
 * <p>Every method but {@link #deliver} belongs to the thread that called {@link #create}, with its GL context current.
 * A call that the module refuses throws {@link IllegalStateException}.
 */
public final class Kiln {
    public static final int POINTER_DOWN = 0;
    public static final int POINTER_MOVE = 1;
    public static final int POINTER_UP = 2;
    public static final int POINTER_CANCEL = 3;

    static {
        System.loadLibrary("kiln");
    }

    private Kiln() {}

    /** {@code settingsFile} may be null. Without {@code hasGraphics} the module needs no GL context. */
    public static native void create(String settingsFile, String persistentFolder, String builtInFolder,
                                     int width, int height, boolean hasGraphics);

    public static native void destroy();

    /** Runs one frame. True when it drew, so that the surface must be presented. */
    public static native boolean frame(boolean redraw);

    /** The next frame is due this long after the last one began. */
    public static native double nextFrameSeconds();

    public static native void resize(int width, int height);

    public static native void pause();

    public static native void resume();

    /** In pixels from the top left. */
    public static native void pointer(int pointer, int phase, float x, float y);

    public static native void key(int key, boolean isDown);

    public static native void text(String text);

    /**
     * Queues a text for a method of the named object, usually "AppBridge". Any thread, also while another thread
     * destroys the module: a text that comes while it ends is dropped unread, and once {@link #destroy} has returned the
     * call throws {@link IllegalStateException}.
     */
    public static native void deliver(String object, String method, String text);
}
