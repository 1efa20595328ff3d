package linesword.host;

import linesword.test.Recorder;

/** Stands in for the host activity that logs analytics events: records each call with its
 * arguments. Every method exists only with its exact parameter types, and a string value is
 * recorded in quotes, so a call that lands with the right record proves its signature. */
public final class GameActivity {
    public GameActivity() {
        Recorder.record("GameActivity()");
    }

    public void EventObject(String id) {
        Recorder.record("EventObject(" + id + ")");
    }

    public void EventObjectStr(String id, String name) {
        Recorder.record("EventObjectStr(" + id + "," + name + ")");
    }

    public void EventObjectPair(String id, String name, String value) {
        Recorder.record("EventObjectPair(" + id + "," + name + ",\"" + value + "\")");
    }

    public void EventObjectPair(String id, String name, int value) {
        Recorder.record("EventObjectPair(" + id + "," + name + "," + value + ")");
    }

    public void EventObjectPairCount(String id, String name, int value) {
        Recorder.record("EventObjectPairCount(" + id + "," + name + "," + value + ")");
    }

    public void FirebaseEventObjectStr(String id, String name) {
        Recorder.record("FirebaseEventObjectStr(" + id + "," + name + ")");
    }

    public void FirebaseEventObjectPair(String id, String name, int value) {
        Recorder.record("FirebaseEventObjectPair(" + id + "," + name + "," + value + ")");
    }

    public void FirebaseEvent(String id, String param) {
        Recorder.record("FirebaseEvent(" + id + "," + param + ")");
    }
}
