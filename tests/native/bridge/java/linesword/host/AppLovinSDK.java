package linesword.host;

import linesword.NativeMessages;
import linesword.test.Recorder;

/** Stands in for the host app's native ad class: records every request it gets, and sends
 * the reports a real one sends when a rewarded ad is over. A rewarded ad answers by itself when
 * the system property {@code linesword.ads.reward} says how it ends: "grant" reports the reward
 * earned, "refuse" reports it failed; unset, it waits for {@link #report}. */
public final class AppLovinSDK {
    /** The property that decides how a rewarded ad ends. */
    public static final String REWARD_PROPERTY = "linesword.ads.reward";
    /** The scene object carrying the entry script, which takes the reports. */
    public static final String RECEIVER = "GameSceneEntry";

    public AppLovinSDK() {
        Recorder.record("AppLovinSDK()");
    }

    public void showInterstitialAd() {
        Recorder.record("showInterstitialAd()");
    }

    public void ShowRewardedAd() {
        Recorder.record("ShowRewardedAd()");
        String outcome = System.getProperty(REWARD_PROPERTY);
        if ("grant".equals(outcome)) {
            NativeMessages.send(RECEIVER, "RewardSucCallBack", "");
        } else if ("refuse".equals(outcome)) {
            NativeMessages.send(RECEIVER, "RewardDefCallBack", "");
        }
    }

    /** Sets (or, with null, clears) how the next rewarded ads end. */
    public static void setRewardOutcome(String outcome) {
        if (outcome == null || outcome.isEmpty()) {
            System.clearProperty(REWARD_PROPERTY);
        } else {
            System.setProperty(REWARD_PROPERTY, outcome);
        }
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
