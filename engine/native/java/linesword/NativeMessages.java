package linesword;

/** Posts a message to the game: delivered on its main thread, next frame, to the scripts of
 * the scene object named {@code object} that answer {@code method}. Any thread may call it. */
public final class NativeMessages {
    private NativeMessages() {}

    public static native void send(String object, String method, String text);
}
