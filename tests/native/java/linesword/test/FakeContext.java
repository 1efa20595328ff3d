package linesword.test;

import linesword.Vibration;

/** Stands in for a phone's context: its "vibrator" service is a FakeVibrator that writes what
 * it is asked to the Recorder's log. */
public final class FakeContext {
    private final Object vibrator;

    private FakeContext(Object vibrator) {
        this.vibrator = vibrator;
    }

    public Object getSystemService(String name) {
        return "vibrator".equals(name) ? vibrator : null;
    }

    /** Gives linesword.Vibration a context with a working vibrator. */
    public static void install() {
        Vibration.setContext(new FakeContext(new FakeVibrator(true)));
    }

    /** A context whose vibrator refuses, as one without the permission does. */
    public static void installRefusing() {
        Vibration.setContext(new FakeContext(new FakeVibrator(false)));
    }

    public static void uninstall() {
        Vibration.setContext(null);
    }
}
