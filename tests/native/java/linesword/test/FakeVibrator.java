package linesword.test;

/** The part of a phone's vibrator that linesword.Vibration uses off Android. */
public final class FakeVibrator {
    private final boolean allowed;

    FakeVibrator(boolean allowed) {
        this.allowed = allowed;
    }

    public boolean hasVibrator() {
        return true;
    }

    public void vibrate(long milliseconds) {
        if (!allowed) throw new SecurityException("vibrate needs the VIBRATE permission");
        Recorder.note("vibrate", (int) milliseconds);
    }
}
