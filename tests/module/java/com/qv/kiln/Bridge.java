package com.qv.kiln;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/** A JVM host for the real library. Its arguments are a folder to write in and the built-in folder. */
public final class Bridge {
    private static final String GREETING = "你好 😀";
    private static final int FRAME_LIMIT = 600;
    private static final List<String> calls = new ArrayList<>();

    public static void call(String json) {
        if (json.contains("explode")) throw new IllegalArgumentException("the host exploded");
        calls.add(json);
        if (json.contains("loadFinish")) push("at once");
    }

    public static void main(String[] arguments) throws Exception {
        for (int life = 0; life < 2; life++) {
            Path folder = Files.createDirectories(Path.of(arguments[0]));
            Kiln.create(null, folder.toString(), arguments[1], 750, 1624, false);
            await("{\"api\":\"com.qv.kiln.loadFinish\",\"data\":{\"state\":1}}");
            await(acknowledgement("at once"));

            push("explode");
            Thread other = new Thread(() -> push(GREETING));
            other.start();
            other.join();
            await(acknowledgement(GREETING));
            Kiln.destroy();
        }
        try {
            Kiln.frame(false);
        } catch (IllegalStateException expected) {
            return;
        }
        throw new AssertionError("a frame ran without a module");
    }

    /** The acknowledgement repeats the id, which thus crosses in both directions. */
    private static void push(String id) {
        Kiln.deliver("AppBridge", "OnAppInitiativeCall",
                "{\"api\":\"kiln.kilnlobby.notifyGoldChange\",\"callback\":\"call\",\"callbackId\":\"" + id + "\"}");
    }

    private static String acknowledgement(String id) {
        return "{\"errno\":0,\"error\":\"Success\",\"callbackId\":\"" + id + "\",\"data\":{}}";
    }

    private static void await(String expected) {
        for (int frame = 0; !calls.remove(expected); frame++) {
            if (frame == FRAME_LIMIT) throw new AssertionError("expected " + expected + " among " + calls);
            Kiln.frame(false);
        }
    }
}
