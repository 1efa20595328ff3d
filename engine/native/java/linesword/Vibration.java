package linesword;

import java.lang.reflect.Method;

/** The phone's vibrator, for the game's haptic feedback. Reached through reflection so this
 * class builds without the Android SDK: on a phone it finds the app's context through SDL (or
 * the one a host sets) and asks its "vibrator" service; elsewhere it reports that it cannot. */
public final class Vibration {
    private static Object context;

    private Vibration() {}

    /** The context whose "vibrator" service is used; null falls back to SDL's. */
    public static synchronized void setContext(Object c) {
        context = c;
    }

    /** Vibrates once for {@code milliseconds} at {@code amplitude} (1..255; ignored before
     * Android 8). False when there is no vibrator to use or it refused. */
    public static boolean vibrate(int milliseconds, int amplitude) {
        if (milliseconds <= 0) return false;
        Object vibrator = vibrator();
        if (vibrator == null) return false;
        try {
            Class<?> api = classOr("android.os.Vibrator", vibrator.getClass());
            Class<?> effect = classOr("android.os.VibrationEffect", null);
            if (effect != null) {
                int amp = Math.max(1, Math.min(255, amplitude));
                Object once = effect.getMethod("createOneShot", long.class, int.class)
                                      .invoke(null, (long) milliseconds, amp);
                api.getMethod("vibrate", effect).invoke(vibrator, once);
            } else {
                api.getMethod("vibrate", long.class).invoke(vibrator, (long) milliseconds);
            }
            return true;
        } catch (ReflectiveOperationException | RuntimeException e) {
            // No permission, no such method on this system: the game carries on without.
            return false;
        }
    }

    /** True when a vibrator is there and says it can vibrate. */
    public static boolean hasVibrator() {
        Object vibrator = vibrator();
        if (vibrator == null) return false;
        try {
            Class<?> api = classOr("android.os.Vibrator", vibrator.getClass());
            return Boolean.TRUE.equals(api.getMethod("hasVibrator").invoke(vibrator));
        } catch (ReflectiveOperationException | RuntimeException e) {
            return false;
        }
    }

    private static synchronized Object currentContext() {
        if (context != null) return context;
        try {
            Method get = Class.forName("org.libsdl.app.SDL").getMethod("getContext");
            return get.invoke(null);
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            return null;
        }
    }

    private static Object vibrator() {
        Object c = currentContext();
        if (c == null) return null;
        try {
            Class<?> api = classOr("android.content.Context", c.getClass());
            return api.getMethod("getSystemService", String.class).invoke(c, "vibrator");
        } catch (ReflectiveOperationException | RuntimeException e) {
            return null;
        }
    }

    /** The public platform class when there is one: methods looked up on it stay callable when
     * the object's own class is hidden. Else {@code fallback}. */
    private static Class<?> classOr(String name, Class<?> fallback) {
        try {
            return Class.forName(name);
        } catch (ClassNotFoundException | LinkageError e) {
            return fallback;
        }
    }
}
