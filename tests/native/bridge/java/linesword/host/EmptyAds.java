package linesword.host;

import linesword.test.Recorder;

/** A native ad class without any of the methods the bridge calls. */
public final class EmptyAds {
    public EmptyAds() {
        Recorder.record("EmptyAds()");
    }
}
