package linesword.test;

import linesword.NativeMessages;

/** Records every call it gets in one static log, so the native tests can check what the
 * Java side really received (types, text, code points). */
public final class Recorder {
    private static final StringBuilder log = new StringBuilder();

    private static synchronized void add(String line) {
        if (log.length() > 0) log.append('\n');
        log.append(line);
    }

    public static synchronized String log() {
        return log.toString();
    }

    public static synchronized void clear() {
        log.setLength(0);
    }

    public Recorder() {
        add("new()");
    }

    public Recorder(String name, int count) {
        add("new(" + name + "," + count + ")");
    }

    public void ping() {
        add("ping()");
    }

    public void number(int n) {
        add("int:" + n);
    }

    public void flag(boolean b) {
        add("bool:" + b);
    }

    public void ratio(float f) {
        add("float:" + f);
    }

    /** The text, its UTF-16 length and its code points in hex. */
    public void text(String s) {
        StringBuilder points = new StringBuilder();
        s.codePoints().forEach(cp -> points.append(Integer.toHexString(cp)).append(' '));
        add("string:" + s + "|" + s.length() + "|" + points.toString().trim());
    }

    public void mixed(String id, int value, boolean on, float scale) {
        add("mixed:" + id + "," + value + "," + on + "," + scale);
    }

    public void fail(String why) {
        throw new IllegalStateException(why);
    }

    // Results of each kind, each computed from its argument so a wrong value shows.
    public int twice(int n) {
        return 2 * n;
    }

    public boolean not(boolean b) {
        return !b;
    }

    public float half(float f) {
        return f / 2;
    }

    public String echo(String s) {
        return "<" + s + ">";
    }

    public String nothing() {
        return null;
    }

    public int failing() {
        throw new IllegalStateException("no result");
    }

    /** Lines recorded so far. */
    public static synchronized int count() {
        return log.length() == 0 ? 0 : log.toString().split("\n", -1).length;
    }

    /** For the other test classes: one line of the shared log. */
    public static void record(String line) {
        add(line);
    }

    /** A static call with arguments, recorded like the instance ones. */
    public static void note(String what, int n) {
        add("note:" + what + "," + n);
    }

    public static void explode() {
        throw new IllegalStateException("static boom");
    }

    /** Posts back to the game from the calling thread. */
    public void post(String object, String method, String text) {
        NativeMessages.send(object, method, text);
    }

    /** Posts back to the game from a Java thread of its own. */
    public void postFromThread(String object, String method, String text)
            throws InterruptedException {
        Thread t = new Thread(() -> NativeMessages.send(object, method, text));
        t.start();
        t.join();
    }
}
