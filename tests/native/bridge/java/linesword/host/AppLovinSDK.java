package linesword.host;

import linesword.NativeMessages;
import linesword.test.Recorder;

/** Stands in for the host app's native ad class: records every request it gets, and sends
 * the reports a real one sends when a rewarded ad is over. */
public final class AppLovinSDK {
    public AppLovinSDK() {
        Recorder.record("AppLovinSDK()");
    }

    public void showInterstitialAd() {
        Recorder.record("showInterstitialAd()");
    }

    public void ShowRewardedAd() {
        Recorder.record("ShowRewardedAd()");
    }

    public void ShowBanner() {
        Recorder.record("ShowBanner()");
    }

    public void HideBanner() {
        Recorder.record("HideBanner()");
    }

    public void ShowNativeAd() {
        Recorder.record("ShowNativeAd()");
    }

    public void HideNativeAd() {
        Recorder.record("HideNativeAd()");
    }

    /** A report to the game, as the host sends it; the text "(null)" stands for null. */
    public static void report(String object, String method, String text) {
        NativeMessages.send(orNull(object), orNull(method), orNull(text));
    }

    private static String orNull(String s) {
        return "(null)".equals(s) ? null : s;
    }
}
