package com.qv.kiln;

/** The least that a JVM host does: Bridge PERSISTENT_FOLDER BUILT_IN_FOLDER */
public final class Bridge {
    /** The module calls this with each request; answer with Kiln.deliver("AppBridge", callback, reply). */
    public static void call(String json) {
        System.out.println(json);
    }

    public static void main(String[] folders) {
        Kiln.create(null, folders[0], folders[1], 750, 1624, false); // true with a GL context current
        for (int frame = 0; frame < 10; frame++) Kiln.frame(false);  // present when it answers true
        Kiln.destroy();
    }
}
